// Source of the targets that only hold the shared precompiled headers.
