// Where Kobu keeps its files, and the two path operations other parts use.
#pragma once

#include <cstdint>

constexpr char kProgramFileName[] = "Kobu.exe";
constexpr char kMarkerFileName[] = "DefSet.txt";

void choose_data_folder();
// Cuts the terminated text `path` after its last backslash.
void folder_of(char* path);
// The path from its last dot, lower-cased (A to Z only) and padded with spaces to at least
// three characters; the whole path lower-cased when it has no dot. `out` holds 600 bytes.
void extension_of(const char* path, char* out);
