#version 3.7;
global_settings { assumed_gamma 1.0 }
#include "b-pov.inc"
// "Tri"
mesh2 {
  vertex_vectors {
    3,
    <0,0,0>,
    <1,0,0>,
    <0,1,0>,
  }
  normal_vectors {
    3,
    <0,0,1>,
    <0,0,1>,
    <0,0,1>,
  }
  face_indices {
    1,
    <0,1,2>,
  }
  texture { BC_1_CA_1 }
}


// Deal with the following materials:
