// Artwork drawn in code lives in this folder.
