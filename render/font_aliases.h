// Windows faces that documents name but this machine lacks, mapped to installed stand-ins.
#pragma once

#include <cstdint>
#include <string>

// The CP949 name of the stand-in for a Windows face's font id; an empty name stands for the
// default face. Null when the id is not one of the aliased faces.
const std::string* FontAliasTarget(uint32_t fontId);
