// Khronos' validator on the exporter's file of every case: no error, no
// warning (information such as a picture's size that is no power of two is
// allowed). Usage: node validate.mjs EXPORTER WORKDIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import * as validator from 'gltf-validator';
import { cases } from './cases.mjs';

const [exporter, workdir] = process.argv.slice(2);
fs.mkdirSync(workdir, { recursive: true });
let failed = 0;
for (const c of cases) {
  const file = path.join(workdir, `${c.name}.glb`);
  const run = spawnSync(exporter, [...c.args, '-q', '-o', file], { encoding: 'utf8' });
  if (run.status !== 0) {
    console.log(`FAIL ${c.name}: exporter status ${run.status}: ${run.stderr.trim()}`);
    failed++;
    continue;
  }
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)));
  const { numErrors, numWarnings } = report.issues;
  const bad = report.issues.messages.filter((m) => m.severity <= 1);
  if (numErrors + numWarnings > 0) {
    failed++;
    console.log(`FAIL ${c.name}: ${numErrors} errors, ${numWarnings} warnings`);
    for (const m of bad) console.log(`  ${m.code} ${m.pointer ?? ''}: ${m.message}`);
  } else {
    console.log(`ok   ${c.name}: ${fs.statSync(file).size} bytes, ${report.issues.numInfos} infos`);
  }
}
if (failed > 0) {
  console.log(`${failed} of ${cases.length} files failed`);
  process.exit(1);
}
console.log(`all ${cases.length} files valid`);
