// Placeholder until the loading entry lands.
#include "files/read_ies_file.h"

#include "files/format_reader.h"

Int32 readIesFile(IesData&, Filename, BaseContainer*, Int32) { return 0; }
