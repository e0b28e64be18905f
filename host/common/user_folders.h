// Where the user's files go: the state folder that keeps the game between
// runs, and the documents folder that saved games go to. One implementation
// per platform.
#pragma once

#include <filesystem>

// This user's state folder for the application (not created), or empty.
std::filesystem::path userStateFolder();

// This user's documents folder (which may not exist yet), or empty. It may
// run a program, so it is not asked on the UI thread.
std::filesystem::path userDocumentsFolder();
