/*
 * Builds the glTF document of a ring, either still or turning through a list of angles.
 * ringDocument poses the first angle, makes the materials and then takes one of two paths. Rings
 * of rigid links get a node and mesh per link, moved by rotation and translation; the others get
 * one mesh skinned to a joint per vertex, moved by translation. The add functions fix the order of
 * the nodes, and the animate functions address them by number, so the two must change together.
 */
#include "ringgltf.h"

#include "gltflink.h"
#include "ringmodel.h"
#include "vector3.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace kaleido {
namespace {

// The faces lie link by link: link k owns faces 4k to 4k + 3, so 32 faces make 8 links.
constexpr std::int32_t FacesPerLink = 4;
constexpr std::int64_t DegreesPerTurn = 360;

// The window's blue in the middle of its shades (red and green 204 of 255,
// blue 255) in linear light: ((204 / 255 + 0.055) / 1.055)^2.4, written
// out so that no system's pow can make it differ.
constexpr double BlueRedGreen = 0.6038273388553378;
constexpr std::array<double, 4> RingBlue{BlueRedGreen, BlueRedGreen, 1.0, 1.0};

GltfVec3 floats(const TPoint3D& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Each used picture's material, after the plain one (0).
struct Materials {
    // A material's place in this list is the number that primitives carry.
    std::vector<GltfMaterial> list;
    std::vector<GltfTexture> textures;
    // -1 marks a picture without a material. Entries left out here would start as 0, the plain
    // material, so the list has to cover MaxPictures.
    std::array<std::int32_t, MaxPictures> ofPicture{-1, -1, -1, -1};
};

Materials materialsFor(const KaleidoModel& m, const ScenePictures* pictures,
                       std::span<const std::string> textures) {
    Materials out;
    out.list.push_back({"Fläche", RingBlue, -1});
    if (pictures == nullptr) {
        return out;
    }
    std::array<bool, MaxPictures> used{};
    for (std::int32_t f = 0; f < m.FaceCount; ++f) {
        const std::int32_t p = pictures->faces.faces[f].picture;
        if (p >= 0 && p < MaxPictures) {
            used[p] = true;
        }
    }
    // A picture no face shows would be an unused texture.
    const auto count = std::min<std::size_t>(MaxPictures, textures.size());
    // Numbers follow the order of the pictures, without gaps. With three textures and faces
    // showing pictures 0 and 2, ofPicture starts 1, -1, 2 and the two textures kept are numbered 0
    // and 1.
    for (std::size_t p = 0; p < count; ++p) {
        if (!used[p]) {
            continue;
        }
        // The size before the push is the number the new entry gets; the texture's number below
        // works the same way.
        out.ofPicture[p] = static_cast<std::int32_t>(out.list.size());
        out.list.push_back({"Bild " + std::to_string(p + 1),
                            {1.0, 1.0, 1.0, 1.0},
                            static_cast<std::int32_t>(out.textures.size())});
        out.textures.push_back({textures[p]});
    }
    return out;
}

// Holds references, so the model and the materials must outlive it; ringDocument keeps both as
// locals.
struct FaceLook {
    const KaleidoModel& model;
    const ScenePictures* pictures;
    const Materials& materials;

    // Falls back to the plain material for a face without a picture, a picture number out of
    // range, or a picture for which no texture was handed in.
    std::int32_t material(std::int32_t f) const {
        if (pictures == nullptr) {
            return 0;
        }
        const std::int32_t p = pictures->faces.faces[f].picture;
        return p >= 0 && p < MaxPictures && materials.ofPicture[p] >= 0 ? materials.ofPicture[p]
                                                                        : 0;
    }
    // To be called just for a face whose material is not 0, since it takes the pictures and a
    // valid number for granted. Corners in pixels are divided by the image's size: x = 150 in an
    // image 600 wide gives 0.25. The second value is not flipped, as glTF counts it from the top
    // edge like QImage's rows.
    std::array<GltfVec2, 3> texcoords(std::int32_t f) const {
        const FacePicture& face = pictures->faces.faces[f];
        const QImage& image = pictures->images[static_cast<std::size_t>(face.picture)];
        const double w = image.width();
        const double h = image.height();
        std::array<GltfVec2, 3> out{};
        for (std::size_t c = 0; c < 3; ++c) {
            out[c] = {static_cast<float>(face.corners[c].x / w),
                      static_cast<float>(face.corners[c].y / h)};
        }
        return out;
    }
};

// The faces first..last - 1, one primitive a material; `place` gives a
// corner's position, and with `joints` each corner's joint is its vertex.
template <typename Place>
std::vector<GltfPrimitive> primitivesOf(const FaceLook& look, std::int32_t first, std::int32_t last,
                                        const Place& place, bool joints) {
    // An ordered map, so the primitives come out by rising material number and the same ring gives
    // the same order.
    std::map<std::int32_t, GltfPrimitive> byMaterial;
    for (std::int32_t f = first; f < last; ++f) {
        const TFace& face = look.model.Faces[f];
        const std::int32_t material = look.material(f);
        GltfPrimitive& p = byMaterial[material];
        p.material = material;
        // Corners are added anew for each face and not shared, which keeps positions, joints and
        // texture coordinates in step.
        for (const std::int32_t corner : {face.A, face.B, face.C}) {
            p.positions.push_back(place(corner));
            if (joints) {
                // The joint is stored in one byte, so vertex numbers must stay below 256.
                p.joints.push_back(static_cast<std::uint8_t>(heldVertex(look.model, corner)));
            }
        }
        // A primitive has a single material, so either all of its corners get texture coordinates
        // or none do.
        if (material != 0) {
            for (const GltfVec2& uv : look.texcoords(f)) {
                p.texcoords.push_back(uv);
            }
        }
    }
    std::vector<GltfPrimitive> out;
    for (auto& [material, primitive] : byMaterial) {
        out.push_back(std::move(primitive));
    }
    return out;
}

bool raised(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load();
}

void appendFloats(std::vector<float>& out, std::span<const float> values) {
    out.insert(out.end(), values.begin(), values.end());
}

// One node a link, its mesh about its centre in the first pose.
void addLinks(GltfDocument& d, const FaceLook& look) {
    const KaleidoModel& m = look.model;
    const std::int32_t links = m.FaceCount / FacesPerLink;
    GltfNode root{"Kaleidozyklus", -1, -1, std::nullopt, std::nullopt, {}};
    for (std::int32_t k = 0; k < links; ++k) {
        const TPoint3D centre = linkCentre(m, k);
        // Stored relative to the centre, so that the node can turn the link about it; the node's
        // translation adds the centre back. A corner at 5 with the centre at 3 is stored as 2.
        // linkCentre is already in glTF axes, unlike the vertices.
        const auto place = [&](std::int32_t corner) {
            return floats(toGltf(m.Vertices[corner]) - centre);
        };
        const std::string name = "Tetraeder " + std::to_string(k + 1);
        d.meshes.push_back(
            {name, primitivesOf(look, k * FacesPerLink, (k + 1) * FacesPerLink, place, false)});
        // Counts the root, which is put in front after the loop and moves the links up by one:
        // link k ends as node k + 1.
        root.children.push_back(static_cast<std::int32_t>(d.nodes.size() + 1));
        d.nodes.push_back({name, k, -1, floats(centre), std::nullopt, {}});
    }
    // The child numbers hold only if the document had no nodes before this function ran.
    d.nodes.insert(d.nodes.begin(), std::move(root));
    d.sceneNodes.push_back(0);
}

void animateLinks(GltfDocument& d, const KaleidoModel& first, const ExportSettings& settings,
                  std::span<const std::int32_t> angles, bool closing,
                  const std::function<void(std::int32_t)>& afterPose,
                  const std::atomic<bool>* stop) {
    const std::int32_t links = first.FaceCount / FacesPerLink;
    std::vector<std::optional<Matrix>> rest;
    GltfAnimation& a = *d.animation;
    for (std::int32_t k = 0; k < links; ++k) {
        // Two channels per link in a fixed order, rotation at 2k and translation at 2k + 1; the
        // loops below index them that way.
        rest.push_back(linkAxes(first, k));
        a.channels.push_back({k + 1, GltfPath::Rotation, {}});
        a.channels.push_back({k + 1, GltfPath::Translation, {}});
    }
    const auto model = std::make_unique<KaleidoModel>();
    for (std::size_t t = 0; t < angles.size(); ++t) {
        // Leaves the channels shorter than the list of times; ringDocument throws such a document
        // away.
        if (raised(stop)) {
            return;
        }
        buildRing(*model, {settings.ring, settings.count, settings.edge, angles[t]});
        for (std::int32_t k = 0; k < links; ++k) {
            std::vector<float>& rotation = a.channels[2 * k].values;
            // No rotation, in the order x, y, z, w. It stands for the first key, whose pose the
            // meshes already have, and for a link without axes in either pose.
            std::array<double, 4> q{0.0, 0.0, 0.0, 1.0};
            const std::optional<Matrix> now = linkAxes(*model, k);
            if (t > 0 && rest[k] && now) {
                // Measured from the first pose and not from the key before, so rounding errors do
                // not add up over a long run.
                q = quaternionOf(rotationBetween(*rest[k], *now));
                // The shorter way from the key before, for the slerp between them.
                const std::size_t last = rotation.size() - 4;
                // q and -q are the same rotation, and a negative product means the two keys lie on
                // opposite sides. After (0, 0, 0.6, 0.8), a key of (0, 0, -0.6, -0.8) gives -1 and
                // is negated.
                const double along = q[0] * rotation[last] + q[1] * rotation[last + 1] +
                                     q[2] * rotation[last + 2] + q[3] * rotation[last + 3];
                if (along < 0.0) {
                    for (double& c : q) {
                        c = -c;
                    }
                }
            }
            for (const double c : q) {
                rotation.push_back(static_cast<float>(c));
            }
            appendFloats(a.channels[2 * k + 1].values, floats(linkCentre(*model, k)));
        }
        if (afterPose) {
            afterPose(static_cast<std::int32_t>(t + 1));
        }
    }
    if (closing) {
        // The first pose again, a rotation's key from the side of the key
        // before it: the same pose, and the slerp to it the short way.
        for (GltfChannel& c : a.channels) {
            const std::size_t width = c.path == GltfPath::Rotation ? 4 : 3;
            std::vector<float> start(c.values.begin(),
                                     c.values.begin() + static_cast<std::ptrdiff_t>(width));
            // Points into the values and becomes invalid when the append below makes them grow;
            // start is a copy for the same reason. Both need at least one key, which ringDocument
            // ensures by animating from two angles up.
            const float* before = &c.values[c.values.size() - width];
            double along = 0.0;
            for (std::size_t i = 0; i < width; ++i) {
                along += static_cast<double>(start[i]) * static_cast<double>(before[i]);
            }
            // Rotations alone may change sign: a negated translation would be another place.
            if (c.path == GltfPath::Rotation && along < 0.0) {
                for (float& v : start) {
                    v = -v;
                }
            }
            appendFloats(c.values, start);
        }
    }
}

// The classic ring: one mesh; while it turns, skinned to a joint per vertex.
void addShapeChanging(GltfDocument& d, const FaceLook& look, bool animated) {
    const KaleidoModel& m = look.model;
    // Takes the position of the same held vertex that primitivesOf stores as the joint, so that a
    // corner sits exactly on the joint that moves it.
    const auto place = [&](std::int32_t corner) {
        return floats(toGltf(m.Vertices[heldVertex(m, corner)]));
    };
    d.meshes.push_back({"Ring", primitivesOf(look, 0, m.FaceCount, place, animated)});
    // Node 0 is the mesh. When animated, node 1 groups the joints and vertex v is node 2 + v,
    // numbers that the skin and animateCorners rely on.
    d.nodes.push_back({"Kaleidozyklus", 0, animated ? 0 : -1, std::nullopt, std::nullopt, {}});
    d.sceneNodes.push_back(0);
    if (!animated) {
        return;
    }
    GltfNode corners{"Ecken", -1, -1, std::nullopt, std::nullopt, {}};
    GltfSkin skin;
    skin.skeleton = 1;
    for (std::int32_t v = 0; v < m.VertexCount; ++v) {
        const GltfVec3 at = floats(toGltf(m.Vertices[v]));
        const auto node = static_cast<std::int32_t>(2 + v);
        corners.children.push_back(node);
        skin.joints.push_back(node);
        // Stored by columns, so the last four numbers are the shift. It takes the vertex to the
        // origin, and the joint's translation carries it to its new place: at 3, with the joint
        // moved to 5, it ends at 3 - 3 + 5 = 5.
        GltfMatrix unbind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -at[0], -at[1], -at[2], 1};
        skin.inverseBind.push_back(unbind);
    }
    d.nodes.push_back(std::move(corners));
    for (std::int32_t v = 0; v < m.VertexCount; ++v) {
        d.nodes.push_back({"Ecke " + std::to_string(v + 1),
                           -1,
                           -1,
                           floats(toGltf(m.Vertices[v])),
                           std::nullopt,
                           {}});
    }
    d.skins.push_back(std::move(skin));
    // The joints hang under a root of their own and must be in the same scene as the mesh they
    // move.
    d.sceneNodes.push_back(1);
}

void animateCorners(GltfDocument& d, const KaleidoModel& first, const ExportSettings& settings,
                    std::span<const std::int32_t> angles, bool closing,
                    const std::function<void(std::int32_t)>& afterPose,
                    const std::atomic<bool>* stop) {
    GltfAnimation& a = *d.animation;
    for (std::int32_t v = 0; v < first.VertexCount; ++v) {
        // Channel v moves node 2 + v. Translation is enough, because a joint here stands for a
        // single point.
        a.channels.push_back({2 + v, GltfPath::Translation, {}});
    }
    const auto model = std::make_unique<KaleidoModel>();
    for (std::size_t t = 0; t < angles.size(); ++t) {
        if (raised(stop)) {
            return;
        }
        buildRing(*model, {settings.ring, settings.count, settings.edge, angles[t]});
        for (std::int32_t v = 0; v < first.VertexCount; ++v) {
            appendFloats(a.channels[v].values, floats(toGltf(model->Vertices[v])));
        }
        if (afterPose) {
            afterPose(static_cast<std::int32_t>(t + 1));
        }
    }
    if (closing) {
        for (GltfChannel& c : a.channels) {
            // Copied first, since appending can move the values it would be read from. A position
            // has no second form, so no sign has to be chosen as for rotations.
            const std::vector<float> start(c.values.begin(), c.values.begin() + 3);
            appendFloats(c.values, start);
        }
    }
}

bool linksAreRigid(RingModel ring) {
    return ringFacts(ring).rigidLinks;
}

} // namespace

// True after one or several whole turns: 72 frames of 5 degrees make 360, 144 make 720, but 70
// make 350 and leave a gap.
bool closesTurn(std::int32_t frames, std::int32_t step) {
    return (std::int64_t{frames} * std::int64_t{step}) % DegreesPerTurn == 0;
}

std::vector<float> turnKeyTimes(std::int32_t frames, std::int32_t step) {
    std::vector<float> times;
    // The extra key is for the first pose repeated at the end: 72 frames of 5 get 73 keys, the
    // last at 360 ticks. The animate functions add their closing values under the same condition,
    // and the two counts must agree.
    const std::int32_t keys = closesTurn(frames, step) ? frames + 1 : frames;
    for (std::int32_t k = 0; k < keys; ++k) {
        // Worked out from k in double and narrowed last, so the times do not drift as a running
        // sum would.
        times.push_back(
            static_cast<float>(static_cast<double>(std::int64_t{k} * step) * SecondsPerTick));
    }
    return times;
}

GltfDocument ringDocument(const ExportSettings& settings, std::span<const std::int32_t> angles,
                          std::int32_t step, const ScenePictures* pictures,
                          std::span<const std::string> textures,
                          const std::function<void(std::int32_t)>& afterPose,
                          const std::atomic<bool>* stop) {
    GltfDocument d;
    d.generator = "Kaleidozyklus";
    const auto first = std::make_unique<KaleidoModel>();
    // Without angles the pose is the settings' own turn.
    buildRing(*first, {settings.ring, settings.count, settings.edge,
                       angles.empty() ? settings.turn : angles.front()});
    // A ring without faces still yields a scene with one bare node; afterPose is not called for
    // it.
    if (first->FaceCount == 0) {
        d.nodes.push_back({"Kaleidozyklus", -1, -1, std::nullopt, std::nullopt, {}});
        d.sceneNodes.push_back(0);
        return d;
    }
    Materials materials = materialsFor(*first, pictures, textures);
    const FaceLook look{*first, pictures, materials};
    const bool animated = angles.size() > 1;
    if (linksAreRigid(settings.ring)) {
        addLinks(d, look);
    } else {
        addShapeChanging(d, look, animated);
    }
    // Moved out after the geometry is built. FaceLook picks materials through ofPicture, which
    // stays in place.
    d.materials = std::move(materials.list);
    d.textures = std::move(materials.textures);
    if (!animated) {
        if (afterPose) {
            afterPose(1);
        }
        return d;
    }
    const auto frames = static_cast<std::int32_t>(angles.size());
    // Must be set before the animate functions, which add their channels to it without checking.
    d.animation = GltfAnimation{TurnAnimationName, turnKeyTimes(frames, step), {}};
    const bool closing = closesTurn(frames, step);
    if (linksAreRigid(settings.ring)) {
        animateLinks(d, *first, settings, angles, closing, afterPose, stop);
    } else {
        animateCorners(d, *first, settings, angles, closing, afterPose, stop);
    }
    // A stop seen here, even after the last pose, discards the whole document, so the caller has
    // to look at the flag to tell why it is empty.
    if (raised(stop)) {
        return {};
    }
    return d;
}

} // namespace kaleido
