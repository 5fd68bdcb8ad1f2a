#pragma once
// The internal databases of a project being opened, held against its blocks, and the images
// a download sends of the rows the panes hold.
#include "model/BlockRows.h"

#include <array>
#include <string>

// Reads the images beside the project (LoadIdbImages) and compares each row with what the
// blocks derive, byte by byte: node, address key, words and every byte the pane does not
// show. A row that disagrees is named (file, row, what the file holds and what the blocks
// derive) and the derived row is used with the settings the file holds for it (data type,
// Skip on Comm.Fail, Fail Value, a variable PGN Length); so is every row of a port whose
// file could not be read. The next save writes what is now shown. 0, or -1 when a file
// could not be read.
int LoadProjectIdbImages(const BlockRows& rows);

// The images of the rows as they stand, in the bytes the writer stores (empty for a port
// without an internal database): what a download sends when nothing derives them anew.
std::array<std::string, 2> IdbImagesOfRows();

// The parameter groups of COM2 whose PGN Length or Priority is not known ("COM2 node 3, PGN P0:00/FEEC"),
// joined by ", "; empty when every row can be sent.
std::string IdbRowsWithoutLength();
