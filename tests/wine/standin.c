/* A stand-in for the scenery compiler, built as a Windows console program (32 and 64
 * bit) and run by Wine in the tests. What it does comes from the first word of the
 * .xml it is given:
 *   ok       writes <name>.bgl: its argument count, its argument and its working folder
 *            (UTF-8, one per line), then the .xml's bytes; says so on standard output
 *   echec    writes one line in UTF-8 on standard output, then one in Windows-1252 on
 *            standard error, and exits 1 without a .bgl
 *   flot     writes 50 MB of lines on standard output, then "FIN", exits 2
 *   attente  sleeps for a minute
 * A source that cannot be opened: its argument count and argument on standard output,
 * "source introuvable" on standard error, exit code 8.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static char* Utf8(const wchar_t* w)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, NULL, 0, NULL, NULL);
    char* s = malloc((size_t)n);
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s, n, NULL, NULL);
    return s;
}

int main(void)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        fputs("usage: BGLComp fichier.xml\n", stderr);
        return 9;
    }
    const wchar_t* source = argv[1];
    FILE* xml = _wfopen(source, L"rb");
    if (!xml) {
        /* The argument as received, so a launch can be checked without a file. */
        printf("argc=%d\nargument=%s\n", argc - 1, Utf8(source));
        fflush(stdout);
        fputs("source introuvable\n", stderr);
        return 8;
    }
    static char contenu[1 << 16];
    size_t taille = fread(contenu, 1, sizeof contenu, xml);
    fclose(xml);
    /* What to do is the source's first word, bare ("ok") or as an element ("<ok/>"). */
    const char* mot = contenu;
    size_t reste = taille;
    if (reste > 0 && *mot == '<') {
        ++mot;
        --reste;
    }

    if (reste >= 2 && memcmp(mot, "ok", 2) == 0) {
        wchar_t cible[MAX_PATH];
        wcsncpy(cible, source, MAX_PATH - 5);
        cible[MAX_PATH - 5] = 0;
        wchar_t* point = wcsrchr(cible, L'.');
        if (point)
            *point = 0;
        wcscat(cible, L".bgl");
        wchar_t dossier[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, dossier);
        FILE* bgl = _wfopen(cible, L"wb");
        if (!bgl)
            return 7;
        fprintf(bgl, "argc=%d\nargument=%s\ndossier=%s\n", argc - 1, Utf8(source), Utf8(dossier));
        fwrite(contenu, 1, taille, bgl);
        fclose(bgl);
        printf("Compilation de %s : OK\n", Utf8(source));
        return 0;
    }
    if (reste >= 5 && memcmp(mot, "echec", 5) == 0) {
        fputs("Ligne 3 : \xc3\xa9l\xc3\xa9ment \xc2\xab Tour \xc2\xbb inconnu\n", stdout);
        fflush(stdout);
        fputs("Erreur : param\xe8tre refus\xe9, fichier non compil\xe9\n", stderr);
        fflush(stderr);
        return 1;
    }
    if (reste >= 4 && memcmp(mot, "flot", 4) == 0) {
        static char ligne[101];
        memset(ligne, 'x', 99);
        ligne[99] = '\n';
        for (int i = 0; i < 500000; ++i)
            fwrite(ligne, 1, 100, stdout);
        fputs("FIN\n", stdout);
        fflush(stdout);
        return 2;
    }
    if (reste >= 7 && memcmp(mot, "attente", 7) == 0) {
        Sleep(60000);
        return 0;
    }
    fputs("contenu inattendu\n", stderr);
    return 6;
}
