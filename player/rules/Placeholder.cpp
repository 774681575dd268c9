// Rules of the player that need no widgets live in this folder.
