// three.js plays the exporter's file of every case as a web page would:
// at every key time the faces' world positions are the faces of the
// exporter's OBJ of that turn (x, y, z in millimetres shown as glTF's
// x, z, -y in metres), winding included, to float precision; between the
// keys every rigid link keeps its edge lengths; a whole turn ends where it
// starts. Usage: node play.mjs EXPORTER WORKDIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { AnimationMixer, ImageBitmapLoader, LoopOnce, Vector3 } from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { cases, runOf } from './cases.mjs';

// No images in node: a texture is only checked to be there.
ImageBitmapLoader.prototype.load = function (url, onLoad) {
  onLoad({ width: 1, height: 1, close() {} });
};
globalThis.self ??= globalThis;
globalThis.createImageBitmap ??= () => {};

// Float precision of coordinates as large as the ring.
const RelativeTolerance = 1e-6;

function objFaces(file) {
  const vertices = [];
  const faces = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const parts = line.trim().split(/\s+/);
    if (parts[0] === 'v') {
      const [x, y, z] = parts.slice(1).map(Number);
      vertices.push([x * 0.001, z * 0.001, -y * 0.001]);
    } else if (parts[0] === 'f') {
      faces.push(parts.slice(1).map((i) => vertices[Number(i) - 1]));
    }
  }
  return faces;
}

function meshesOf(scene) {
  const meshes = [];
  scene.traverse((o) => { if (o.isMesh) meshes.push(o); });
  return meshes;
}

// Every triangle in world positions, skinned where the mesh is.
function worldTriangles(scene) {
  scene.updateMatrixWorld(true);
  const triangles = [];
  for (const mesh of meshesOf(scene)) {
    const positions = mesh.geometry.attributes.position;
    const corners = [];
    for (let i = 0; i < positions.count; i++) {
      const v = new Vector3().fromBufferAttribute(positions, i);
      if (mesh.isSkinnedMesh) mesh.applyBoneTransform(i, v);
      v.applyMatrix4(mesh.matrixWorld);
      corners.push([v.x, v.y, v.z]);
      if (corners.length === 3) {
        triangles.push({ corners: corners.splice(0), mesh });
      }
    }
  }
  return triangles;
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// The largest distance of a corner to the OBJ's, each OBJ face matched by
// one triangle in the same cyclic order; Infinity where one has no match.
function mismatch(triangles, faces, tolerance) {
  if (triangles.length !== faces.length) return Infinity;
  const free = new Set(triangles.keys());
  let worst = 0;
  for (const face of faces) {
    let found = -1;
    let found_error = Infinity;
    for (const t of free) {
      for (let shift = 0; shift < 3; shift++) {
        let e = 0;
        for (let c = 0; c < 3; c++) e = Math.max(e, distance(triangles[t].corners[(c + shift) % 3], face[c]));
        if (e < found_error) { found_error = e; found = t; }
      }
    }
    if (found < 0 || found_error > tolerance) return found_error;
    free.delete(found);
    worst = Math.max(worst, found_error);
  }
  return worst;
}

function extentOf(faces) {
  let e = 1e-3;
  for (const f of faces) for (const p of f) for (const c of p) e = Math.max(e, Math.abs(c));
  return e;
}

// The edge lengths of each link node: distances between its corners.
function linkEdges(scene) {
  const byMesh = new Map();
  for (const t of worldTriangles(scene)) {
    const node = t.mesh.parent.isGroup ? t.mesh.parent : t.mesh;
    if (!byMesh.has(node)) byMesh.set(node, []);
    byMesh.get(node).push(...t.corners);
  }
  const edges = [];
  for (const corners of byMesh.values()) {
    const distinct = [];
    for (const p of corners) if (!distinct.some((q) => distance(p, q) < 1e-9)) distinct.push(p);
    for (let i = 0; i < distinct.length; i++)
      for (let j = i + 1; j < distinct.length; j++) edges.push(distance(distinct[i], distinct[j]));
  }
  return edges;
}

function parse(file) {
  const bytes = fs.readFileSync(file);
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return new Promise((resolve, reject) => new GLTFLoader().parse(buffer, '', resolve, reject));
}

function exportAll(exporter, workdir, c, run) {
  const glb = path.join(workdir, `${c.name}.glb`);
  const objPattern = path.join(workdir, run.animated ? `${c.name}-%03d.obj` : `${c.name}.obj`);
  for (const out of [glb, objPattern]) {
    const r = spawnSync(exporter, [...c.args, '-q', '-o', out], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`exporter -o ${out}: status ${r.status}: ${r.stderr.trim()}`);
  }
  const objOf = (k) => objPattern.replace('%03d', String(k).padStart(3, '0'));
  return { glb, objOf };
}

async function play(exporter, workdir, c) {
  const run = runOf(c.args);
  const { glb, objOf } = exportAll(exporter, workdir, c, run);
  const gltf = await parse(glb);
  const scene = gltf.scene;
  const rigid = c.args.includes('--rigid') || c.args.includes('moebius');
  const problems = [];
  const firstFaces = objFaces(objOf(0));
  const tolerance = RelativeTolerance * extentOf(firstFaces);
  const pictured = c.args.includes('--picture');
  if (pictured && !meshesOf(scene).some((m) => m.material.map)) problems.push('no face shows a picture');
  const check = (faces, what) => {
    const e = mismatch(worldTriangles(scene), faces, tolerance);
    if (!(e <= tolerance)) problems.push(`${what}: faces off by ${e} m (tolerance ${tolerance})`);
    return e;
  };
  let worst = check(firstFaces, 'rest pose');
  const animated = run.animated && firstFaces.length > 0;
  if (gltf.animations.length !== (animated ? 1 : 0)) {
    problems.push(`${gltf.animations.length} animations`);
    return { problems, worst };
  }
  if (!animated) return { problems, worst };
  const clip = gltf.animations[0];
  if (clip.name !== 'Drehung') problems.push(`animation named ${clip.name}`);
  if (Math.abs(clip.duration - run.duration) > 1e-6) problems.push(`lasts ${clip.duration} s, not ${run.duration}`);
  const mixer = new AnimationMixer(scene);
  const action = mixer.clipAction(clip);
  action.setLoop(LoopOnce, 1);
  action.clampWhenFinished = true;
  action.play();
  const restEdges = rigid ? linkEdges(scene) : [];
  for (let k = 0; k < run.frames; k++) {
    mixer.setTime(Math.fround(k * run.step * 0.01));
    worst = Math.max(worst, check(objFaces(objOf(k)), `frame ${k}`));
    if (rigid && k + 1 < run.frames) {
      mixer.setTime((k + 0.5) * run.step * 0.01);
      const edges = linkEdges(scene);
      const off = Math.max(...edges.map((e, i) => Math.abs(e - restEdges[i])));
      if (edges.length !== restEdges.length || !(off <= tolerance))
        problems.push(`between frames ${k} and ${k + 1} a link's edge changes by ${off} m`);
    }
  }
  if (run.whole) {
    mixer.setTime(clip.duration);
    check(firstFaces, 'end of the turn');
  }
  return { problems, worst };
}

const [exporter, workdir] = process.argv.slice(2);
fs.mkdirSync(workdir, { recursive: true });
let failed = 0;
for (const c of cases) {
  try {
    const { problems, worst } = await play(exporter, workdir, c);
    if (problems.length > 0) {
      failed++;
      console.log(`FAIL ${c.name}:\n  ${problems.slice(0, 10).join('\n  ')}`);
    } else {
      console.log(`ok   ${c.name}: largest distance to the OBJ ${worst.toExponential(2)} m`);
    }
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e.stack}`);
  }
}
if (failed > 0) {
  console.log(`${failed} of ${cases.length} files failed`);
  process.exit(1);
}
console.log(`all ${cases.length} files play as the OBJs`);
