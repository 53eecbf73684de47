#!/usr/bin/env python3
"""Writes a large 3D Studio ASCII scene for timing the converter: a wavy grid
of N x N vertices (2 (N-1)^2 triangles) in the real export's line shapes.

Usage: big_scene.py N > big.asc"""
import math
import sys

n = int(sys.argv[1]) if len(sys.argv) > 1 else 700
out = sys.stdout
out.write("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n")
out.write('Named object: "Grid"\r\n')
faces = 2 * (n - 1) * (n - 1)
out.write(f"Tri-mesh, Vertices: {n * n}     Faces: {faces}\r\nVertex list:\r\n")
for j in range(n):
    for i in range(n):
        z = math.sin(i * 0.1) * math.cos(j * 0.07) * 10
        out.write(f"Vertex {j * n + i}:  X: {i * 1.5:.6f}     Y: {j * -2.25:.6f}     Z: {z:.6f}\r\n")
out.write("Face list:\r\n")
f = 0
for j in range(n - 1):
    for i in range(n - 1):
        a = j * n + i
        out.write(f"Face {f}:    A:{a} B:{a + 1} C:{a + n + 1} AB:1 BC:1 CA:0\r\n")
        out.write('Material:"GRAYCEMENT"\r\nSmoothing:  1\r\n')
        f += 1
        out.write(f"Face {f}:    A:{a} B:{a + n + 1} C:{a + n} AB:0 BC:1 CA:1\r\n")
        out.write('Material:"GRAYCEMENT"\r\nSmoothing:  1\r\n')
        f += 1
