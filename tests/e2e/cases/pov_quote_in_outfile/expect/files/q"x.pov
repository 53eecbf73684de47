#version 3.7;
global_settings { assumed_gamma 1.0 }
#include "q\"x-pov.inc"
// "Camera01"
camera {
  perspective
  location <3,0,4>
  sky <0,0,1>
  right -x*image_width/image_height
  angle 2*degrees(atan(1.33/2))
  look_at <0,0,0>
}

// "Light01"
light_source {
  <10,-20,30>
  color srgb <1,0.9,0.8>
  looks_like { sphere { <0,0,0>, 1 pigment { color srgb <1,0.9,0.8> } finish { ambient 1 diffuse 0 } } }
}

// "Pyramid"
mesh2 {
  vertex_vectors {
    5,
    <-1,-1,0>,
    <1,-1,0>,
    <1,1,0>,
    <-1,1,0>,
    <0,0,1.5>,
  }
  normal_vectors {
    5,
    <-0.5638223,-0.5638223,-0.60349715>,
    <0.7040704,-0.7040704,0.09257322>,
    <0.5638223,0.5638223,-0.60349715>,
    <-0.7040704,0.7040704,0.09257322>,
    <0,0,1>,
  }
  texture_list {
    2,
    texture { Stone }
    texture { Gold_leaf }
  }
  face_indices {
    6,
    <0,2,1>, 0,
    <0,3,2>, 0,
    <0,1,4>, 1,
    <1,2,4>, 1,
    <2,3,4>, 1,
    <3,0,4>, 1,
  }
}


// Deal with the following materials:
