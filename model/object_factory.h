// Creates the drawing object of an object-stream type byte.
#pragma once

class CPage;
class CPageObject;

// A new object of the type (1..7) with default attributes, owned by the caller; null for
// any other byte.
CPageObject* CreateObjectOfType(int type, CPage* page);
