/* Debian has no GNU gettext built for MinGW: the Windows cross build shows
   the English message formats as they are. */
#ifndef QUILLMORPH_WINDOWS_LIBINTL_H
#define QUILLMORPH_WINDOWS_LIBINTL_H

#define gettext(format) (format)

#endif
