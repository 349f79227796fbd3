// Opening Kobu's own files and folders with the shell, telling the user when that fails: a
// click that does nothing leaves them wondering whether it was heard.
#pragma once

// Opens a file or folder of Kobu's own (UTF-8); when the shell refuses, says so in the message
// box, `what` and then the path. False when it was refused.
bool open_or_tell(const char* path, const char* what);
// The help file beside the program.
bool open_help();
