#pragma once

#include "platform/looks/MeshData.h"

namespace mf {

// A coarser copy of `mesh` for drawing far away, where its detail covers a few pixels:
// vertices are snapped to a grid of `cells` steps across the mesh's bounds and merged,
// triangles that collapse are dropped, and the rest are faceted (the low-poly look holds).
// Sub-mesh ranges are kept in order (a slot may end up empty).
MeshData SimplifyByClustering(const MeshData& mesh, int cells);

}  // namespace mf
