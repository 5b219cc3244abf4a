/* A stand-in for Notepad++: writes each of its arguments, then its working folder
   ("cwd=..."), one per line, to the file TAVREN_EDITEUR_TRACE names, whole or not at all. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv)
{
    const char* trace = getenv("TAVREN_EDITEUR_TRACE");
    char partial[MAX_PATH + 8];
    char folder[MAX_PATH];
    FILE* out;
    int i;
    if (!trace || strlen(trace) >= MAX_PATH)
        return 1;
    snprintf(partial, sizeof partial, "%s.tmp", trace);
    out = fopen(partial, "wb");
    if (!out)
        return 1;
    for (i = 1; i < argc; ++i)
        fprintf(out, "%s\n", argv[i]);
    if (GetCurrentDirectoryA(sizeof folder, folder) == 0)
        folder[0] = '\0';
    fprintf(out, "cwd=%s\n", folder);
    fclose(out);
    return MoveFileExA(partial, trace, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
