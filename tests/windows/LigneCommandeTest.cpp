// The command line: what each line asks for, the help's layout (the manual page is made
// from it), the version, and the real program answering --help without a display.
#include "console/LigneCompilation.h"
#include "windows/LigneCommande.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using windows::LigneCommande;
using Demande = windows::LigneCommande::Demande;

// Registers Demande with Qt's meta-type system so it can serve as a QTest column type;
// addColumn<Demande> below needs this.
Q_DECLARE_METATYPE(Demande)

class LigneCommandeTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a raw argument list with the request expected from it, the one file kept for
    // the window, and the error text, where an empty error means the line is accepted.
    void lecture_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Demande>("demande");
        QTest::addColumn<QString>("fichier"); // "<aucun>" for none
        QTest::addColumn<QString>("erreur");
        // Compared as text, so a row that expects no file stays distinct from any path the parser
        // could keep.
        const QString aucun = QStringLiteral("<aucun>");
        QTest::newRow("rien") << QStringList{} << Demande::Fenetre << aucun << QString();
        QTest::newRow("chemin Linux") << QStringList{"/home/p/Scn/Tour.xml"} << Demande::Fenetre
                                      << "/home/p/Scn/Tour.xml" << QString();
        QTest::newRow("chemin Windows") << QStringList{"C:\\Scn\\Tour Élan.xml"} << Demande::Fenetre
                                        << "C:\\Scn\\Tour Élan.xml" << QString();
        // After "--" every later word counts as a file name, so "--version" here is the file for
        // the window and not a version request.
        QTest::newRow("après --, un nom en tiret")
            << QStringList{"--", "--version"} << Demande::Fenetre << "--version" << QString();
        QTest::newRow("-h") << QStringList{"-h"} << Demande::Aide << aucun << QString();
        QTest::newRow("--help") << QStringList{"--help"} << Demande::Aide << aucun << QString();
        QTest::newRow("-v") << QStringList{"-v"} << Demande::Version << aucun << QString();
        QTest::newRow("--version") << QStringList{"--version"} << Demande::Version << aucun << QString();
        // Help outranks every other word on the line, even an unknown option and a second file
        // placed before it, so no error is expected.
        QTest::newRow("l'aide avant tout")
            << QStringList{"--bogus", "a.xml", "b.xml", "--version", "--help"} << Demande::Aide << aucun << QString();
        // Version likewise outranks the two-file error that follows it on the line.
        QTest::newRow("la version avant l'erreur")
            << QStringList{"--version", "a.xml", "b.xml"} << Demande::Version << aucun << QString();
        // For "--bogus=1" the expected message names only "--bogus": the text after "=" is not
        // quoted in the error.
        QTest::newRow("option longue inconnue")
            << QStringList{"--bogus=1", "a.xml"} << Demande::Erreur << aucun << "option inconnue : --bogus";
        QTest::newRow("option courte inconnue")
            << QStringList{"-x"} << Demande::Erreur << aucun << "option inconnue : -x";
        // Short options are not grouped: "-hv" is one unknown word, not -h followed by -v.
        QTest::newRow("un mot d'un seul tiret")
            << QStringList{"-hv"} << Demande::Erreur << aucun << "option inconnue : -hv";
        QTest::newRow("deux fichiers") << QStringList{"a.xml", "b.xml"} << Demande::Erreur << aucun
                                       << QString::fromUtf8("un seul FICHIER à la fois");
        // Options of the builds' line given without --compiler are errors; each of the three rows
        // expects a message naming its own option.
        QTest::newRow("--copier sans --compiler") << QStringList{"--copier", "/tmp", "a.xml"} << Demande::Erreur
                                                  << aucun << QString::fromUtf8("--copier ne sert qu'avec --compiler");
        QTest::newRow("-j sans --compiler") << QStringList{"-j4", "a.xml"} << Demande::Erreur << aucun
                                            << QString::fromUtf8("-j ne sert qu'avec --compiler");
        QTest::newRow("--surveiller sans --compiler")
            << QStringList{"--surveiller", "a.xml"} << Demande::Erreur << aucun
            << QString::fromUtf8("--surveiller ne sert qu'avec --compiler");
        // An option that takes a value, left as the last word, yields the missing-value error.
        QTest::newRow("valeur manquante") << QStringList{"a.xml", "--bglcomp"} << Demande::Erreur << aucun
                                          << QString::fromUtf8("valeur manquante après --bglcomp");
        // Once --compiler is present, two files and an unknown option still give Compilation with
        // no error here, because the builds' parser checks that line (see compilation_data).
        QTest::newRow("--compiler, lu à part")
            << QStringList{"--compiler", "a.xml", "b.xml", "--bogus"} << Demande::Compilation << aucun << QString();
        // Help is still chosen over --compiler when both appear.
        QTest::newRow("l'aide avant --compiler")
            << QStringList{"--compiler", "a.xml", "-h"} << Demande::Aide << aucun << QString();
        // --verifier is also expected to give Compilation, with its --bglcomp value and both files
        // left to the builds' parser.
        QTest::newRow("--verifier, lu à part") << QStringList{"--verifier", "--bglcomp", "/c", "a.xml", "b.xml"}
                                               << Demande::Compilation << aucun << QString();
        QTest::newRow("l'aide avant --verifier")
            << QStringList{"--verifier", "a.xml", "--help"} << Demande::Aide << aucun << QString();
    }

    // The builds' line (read without Qt): the files in order, the folders, -j, errors.
    void compilation_data()
    {
        // The builds' parser is fed std::string words, and its result is compared column by column
        // in compilation().
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("fichiers");
        QTest::addColumn<QString>("copier"); // "<aucun>" for none
        QTest::addColumn<QString>("bglcomp");
        // The -j count; every row without -j expects 1.
        QTest::addColumn<int>("simultanes");
        QTest::addColumn<QString>("erreur"); // "" when the line is right
        const QString aucun = QStringLiteral("<aucun>");
        // A Windows path with backslashes is kept as given, with no copy folder, no BGL folder and
        // one compiler.
        QTest::newRow("un fichier") << QStringList{"--compiler", "C:\\Scn\\Tour.xml"}
                                    << QStringList{"C:\\Scn\\Tour.xml"} << aucun << aucun << 1 << QString();
        // Files and options mix freely, even a file before --compiler; files keep their order, "-j
        // 3" takes the next word as its value and "--copier=" the text after "=".
        QTest::newRow("tout, options mêlées aux fichiers")
            << QStringList{"a.xml",   "--compiler", "--copier=/d/Scenery", "b.xml", "-j", "3", "--bglcomp",
                           "C:\\BGL", "c.xml"}
            << QStringList{"a.xml", "b.xml", "c.xml"} << "/d/Scenery"
            << "C:\\BGL" << 3 << QString();
        // "-j12" with the number attached, then "--jobs=2": the later value wins, so the count is
        // 2.
        QTest::newRow("-j collé, --jobs=") << QStringList{"--compiler", "-j12", "a.xml", "--jobs=2"}
                                           << QStringList{"a.xml"} << aucun << aucun << 2 << QString();
        // Repeated --copier keeps the last folder, "/b".
        QTest::newRow("la dernière valeur gagne")
            << QStringList{"--compiler", "--copier", "/a", "--copier", "/b", "x.xml"} << QStringList{"x.xml"} << "/b"
            << aucun << 1 << QString();
        // Unambiguous prefixes are accepted: "--comp" reads as --compiler and "--bgl" as
        // --bglcomp.
        QTest::newRow("abréviation") << QStringList{"--comp", "--bgl", "D:\\SDK", "x.xml"} << QStringList{"x.xml"}
                                     << aucun << "D:\\SDK" << 1 << QString();
        // After "--", words that start with dashes are files, so "-j2" and "--help" land in the
        // file list and leave the count at 1.
        QTest::newRow("après --, des noms en tiret")
            << QStringList{"--compiler", "--", "-j2", "--help"} << QStringList{"-j2", "--help"} << aucun << aucun << 1
            << QString();
        // The values after the error column are still filled, but compilation() stops after
        // comparing the error, so they are not checked on this row or any other error row.
        QTest::newRow("aucun fichier") << QStringList{"--compiler", "-j", "2"} << QStringList{} << aucun << aucun << 2
                                       << QString::fromUtf8("--compiler : aucun FICHIER.xml indiqué");
        QTest::newRow("valeur manquante")
            << QStringList{"--compiler", "a.xml", "--bglcomp"} << QStringList{"a.xml"} << aucun << aucun << 1
            << QString::fromUtf8("valeur manquante après --bglcomp");
        // A switch given a value with "=" is rejected with the unexpected-value message.
        QTest::newRow("valeur inattendue") << QStringList{"--compiler=oui", "a.xml"} << QStringList{"a.xml"} << aucun
                                           << aucun << 1 << QString::fromUtf8("valeur inattendue après --compiler");
        QTest::newRow("option longue inconnue")
            << QStringList{"--compiler", "--bogus=1", "a.xml"} << QStringList{"a.xml"} << aucun << aucun << 1
            << QString::fromUtf8("option inconnue : --bogus");
        // Qt's -platform is unknown to the builds' parser, and its value "xcb" would count as a
        // file, as the fichiers column shows.
        QTest::newRow("option de Qt") << QStringList{"--compiler", "-platform", "xcb", "a.xml"}
                                      << QStringList{"xcb", "a.xml"} << aucun << aucun << 1
                                      << QString::fromUtf8("option inconnue : -platform");
        QTest::newRow("option courte inconnue") << QStringList{"--compiler", "-x", "a.xml"} << QStringList{"a.xml"}
                                                << aucun << aucun << 1 << QString::fromUtf8("option inconnue : -x");
        // One row per bad -j value: zero, negative, a word, trailing letters, empty, and a number
        // beyond a 32-bit int; each row's name and expected message quote the value between
        // guillemets.
        for (const char* n : {"0", "-1", "deux", "2x", "", "99999999999"})
            QTest::newRow(qPrintable(QStringLiteral("-j «%1»").arg(QString::fromLatin1(n))))
                << QStringList{"--compiler", "a.xml", "-j", n} << QStringList{"a.xml"} << aucun << aucun << 1
                << QString::fromUtf8("-j : nombre de compilateurs incorrect : « ") + QString::fromLatin1(n) +
                       QString::fromUtf8(" »");
    }

    // --surveiller: a switch of the builds' line, anywhere on it.
    void surveiller_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("surveiller");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("absent") << QStringList{"--compiler", "a.xml"} << false << QString();
        QTest::newRow("avant les fichiers")
            << QStringList{"--compiler", "--surveiller", "a.xml", "b.xml"} << true << QString();
        // The switch counts after the files and when shortened to "--surv"; the file placed before
        // --compiler is also accepted.
        QTest::newRow("après, abrégé") << QStringList{"a.xml", "--compiler", "--surv"} << true << QString();
        // The expected flag is true but goes unchecked, since surveiller() compares it only when
        // no error is expected.
        QTest::newRow("avec une valeur") << QStringList{"--compiler", "--surveiller=oui", "a.xml"} << true
                                         << QString::fromUtf8("valeur inattendue après --surveiller");
    }

    void surveiller()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, surveiller);
        QFETCH(QString, erreur);
        // "tavren" fills the program-name slot ahead of the row's words; no expected file list
        // includes it.
        std::vector<std::string> ligneBrute{"tavren"};
        for (const QString& argument : arguments)
            ligneBrute.push_back(argument.toStdString());
        const console::LigneCompilation ligne = console::LitLigneCompilation(ligneBrute);
        QCOMPARE(QString::fromStdString(ligne.erreur), erreur);
        // The flag is compared only for accepted lines.
        if (erreur.isEmpty())
            QCOMPARE(ligne.lot.surveiller, surveiller);
    }

    // Every row holds a builds' line, so the result must always be flagged compiler and never
    // aide, whatever the error.
    void compilation()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, fichiers);
        QFETCH(QString, copier);
        QFETCH(QString, bglcomp);
        QFETCH(int, simultanes);
        QFETCH(QString, erreur);
        std::vector<std::string> ligneBrute{"tavren"};
        for (const QString& argument : arguments)
            ligneBrute.push_back(argument.toStdString());
        const console::LigneCompilation ligne = console::LitLigneCompilation(ligneBrute);
        QVERIFY(ligne.compiler);
        QVERIFY(!ligne.aide);
        QCOMPARE(QString::fromStdString(ligne.erreur), erreur);
        // Error rows end here; the file list, folders and count are compared only for accepted
        // lines.
        if (!erreur.isEmpty())
            return;
        // Copied into a QStringList so QCOMPARE checks the files in their exact order against the
        // table.
        QStringList lus;
        for (const std::string& fichier : ligne.lot.fichiers)
            lus << QString::fromStdString(fichier);
        QCOMPARE(lus, fichiers);
        // value_or maps an absent optional to the same "<aucun>" marker the table uses, so absent
        // and set values are checked by one comparison.
        QCOMPARE(QString::fromStdString(ligne.lot.copier.value_or("<aucun>")), copier);
        QCOMPARE(QString::fromStdString(ligne.lot.bglcomp.value_or("<aucun>")), bglcomp);
        QCOMPARE(ligne.lot.simultanes, simultanes);
    }

    // The layout the manual page is made from (resources/PageManuel.cmake): a usage line,
    // a summary, paragraphs, then titled sections of "  terme  texte" items.
    void aideDansSaForme()
    {
        // The help ends with a newline, so splitting leaves an empty last element, which is
        // checked below.
        const QStringList lignes = windows::TexteAide().split(QLatin1Char('\n'));
        QVERIFY(lignes.size() > 10);
        QCOMPARE(lignes[0], QStringLiteral("Utilisation : tavren [options] [FICHIER]"));
        QCOMPARE(lignes[1], QString::fromUtf8("  ou : tavren --compiler [options] FICHIER.xml…"));
        QCOMPARE(lignes[2], QString::fromUtf8("  ou : tavren --verifier [--bglcomp DOSSIER] FICHIER.xml…"));
        // The summary line: present and not indented.
        QVERIFY(!lignes[3].isEmpty() && !lignes[3].startsWith(QLatin1Char(' ')));
        QCOMPARE(lignes.last(), QString());
        QStringList titres;
        bool dansSection = false;
        // The usage lines and summary are skipped; every later line must fit in 79 columns and
        // carry no trailing space.
        for (const QString& ligne : lignes.mid(4)) {
            QVERIFY2(ligne.size() <= 79, qPrintable(ligne));
            QVERIFY2(!ligne.endsWith(QLatin1Char(' ')), qPrintable(ligne));
            // Punctuation that belongs to the word before never starts a line.
            QVERIFY2(!ligne.trimmed().startsWith(QLatin1Char(':')) && !ligne.trimmed().startsWith(QStringLiteral("»")),
                     qPrintable(ligne));
            // A title is an unindented line ending in " :"; from the first title on, each
            // non-empty line that is not a title must start with two spaces, while the paragraphs
            // before the first title are not checked.
            if (ligne.endsWith(QStringLiteral(" :")) && !ligne.startsWith(QLatin1Char(' '))) {
                titres << ligne;
                dansSection = true;
            } else if (dansSection && !ligne.isEmpty()) {
                QVERIFY2(ligne.startsWith(QStringLiteral("  ")), qPrintable(ligne));
            }
        }
        // Titles must appear exactly in this order.
        QCOMPARE(titres, (QStringList{"Options :", "Arguments :", "Code de sortie :", "Exemples :", "Fichiers :",
                                      "Environnement :"}));
        const QString aide = windows::TexteAide();
        // The option items must come in this order; "(.*\n)*" allows any whole lines in between,
        // because "." matches no newline, and the --copier and --bglcomp terms stand alone with
        // their text on the next line.
        const QRegularExpression options(
            QStringLiteral("\n  --compiler +Compile [^\n]*\n"
                           "  --verifier +Vérifie [^\n]*\n(.*\n)*"
                           "  --copier=DOSSIER\n +Avec --compiler : copie [^\n]*\n(.*\n)*"
                           "  --bglcomp=DOSSIER\n +Avec --compiler : le dossier [^\n]*\n(.*\n)*"
                           "  --surveiller +Avec --compiler : recompile chaque FICHIER [^\n]*\n(.*\n)*"
                           "  -j, --jobs=N +Avec --compiler : lance [^\n]*\n(.*\n)*"
                           "  -h, --help +Affiche cette aide et quitte\\.\n"
                           "  -v, --version +Affiche le numéro de version et quitte\\.\n"));
        QVERIFY2(options.match(aide).hasMatch(), qPrintable(aide));
        // Argument items are written as the term followed by two spaces.
        QVERIFY(aide.contains(QStringLiteral("\n  FICHIER  ")));
        QVERIFY(aide.contains(QString::fromUtf8("\n  FICHIER.xml…  ")));
        // Each documented exit code must appear as an item; for example, code 2 needs the text "\n
        // 2 ".
        for (const char* code : {"0", "1", "2", "130"})
            QVERIFY2(aide.contains(QStringLiteral("\n  %1 ").arg(QString::fromLatin1(code))), code);
    }

    // TAVREN_VERSION is joined to "Tavren " as a string literal at compile time, so the macro must
    // expand to a string literal.
    void version() { QCOMPARE(windows::TexteVersionProgramme(), QStringLiteral("Tavren " TAVREN_VERSION)); }

    // The real program: --help and --version need no display (none is given here), their
    // text is the one above; a wrong line says so on standard error with code 2.
    void programme_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("erreurs");
        // Standard output must equal TexteAide() exactly, with nothing added before or after.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << windows::TexteAide() << QString();
        // The version line is printed with a trailing newline.
        QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringLiteral("Tavren " TAVREN_VERSION "\n") << QString();
        // Qt's own "-platform xcb" before --version must not stop the version from printing with
        // code 0, even though no display is available.
        QTest::newRow("avec les options de Qt") << QStringList{"-platform", "xcb", "--version"} << 0
                                                << QStringLiteral("Tavren " TAVREN_VERSION "\n") << QString();
        // Standard output stays empty; standard error ends with the program-prefixed message and
        // the hint, and the code is 2.
        QTest::newRow("option inconnue") << QStringList{"-platform", "offscreen", "--bogus"} << 2 << QString()
                                         << QString::fromUtf8("tavren : option inconnue : --bogus\n"
                                                              "Essayez « tavren --help ».\n");
        // Without a display: the same French answers as with one, never Qt's abort.
        const QString essayez = QString::fromUtf8("Essayez « tavren --help ».\n");
        // "-c" is not one of the program's options, so it is reported as unknown.
        QTest::newRow("sans affichage, -c") << QStringList{"-c", "f.xml"} << 2 << QString()
                                            << QStringLiteral("tavren : option inconnue : -c\n") + essayez;
        QTest::newRow("sans affichage, --copier")
            << QStringList{"--copier", "D", "f.xml"} << 2 << QString()
            << QString::fromUtf8("tavren : --copier ne sert qu'avec --compiler\n") + essayez;
        QTest::newRow("sans affichage, -j") << QStringList{"-j", "2", "f.xml"} << 2 << QString()
                                            << QString::fromUtf8("tavren : -j ne sert qu'avec --compiler\n") + essayez;
        // The check alone, without a display, by the batch's parser and its own exit status.
        QTest::newRow("--verifier sans fichier")
            << QStringList{"--verifier"} << 2 << QString()
            << QString::fromUtf8("tavren : --verifier : aucun FICHIER.xml indiqué\n") + essayez;
        QTest::newRow("--verifier avec -j") << QStringList{"--verifier", "-j", "2", "f.xml"} << 2 << QString()
                                            << QString::fromUtf8("tavren : -j ne sert qu'avec --compiler\n") + essayez;
        // The folder is checked before any build: the message carries no "Essayez" hint, yet the
        // code is still 2.
        QTest::newRow("--verifier, --bglcomp introuvable")
            << QStringList{"--verifier", "--bglcomp", "/sans/dossier/tavren", "f.xml"} << 2 << QString()
            << QString::fromUtf8("tavren : --bglcomp : Dossier introuvable : /sans/dossier/tavren\n");
        // With no arguments or only a file, the window would open; without a display, this message
        // is expected instead, with code 2.
        const QString sansAffichage = QString::fromUtf8(
            "tavren : pas d'affichage graphique (ni DISPLAY ni WAYLAND_DISPLAY) : la fenêtre de Tavren ne peut pas "
            "s'ouvrir ici.\nPour compiler sans fenêtre : tavren --compiler [--copier DOSSIER] FICHIER.xml…\n");
        QTest::newRow("sans affichage, la fenêtre") << QStringList{} << 2 << QString() << sansAffichage;
        QTest::newRow("sans affichage, un fichier") << QStringList{"f.xml"} << 2 << QString() << sansAffichage;
    }

    void programme()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, sortie);
        QFETCH(QString, erreurs);
        // Runs the built program as a child process, so the test's own environment is not changed.
        QProcess tavren;
        // Starts from the system environment so everything else stays available, then removes the
        // display variables and QT_QPA_PLATFORM so that no display and no platform override reach
        // the child.
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environnement.remove(QString::fromLatin1(nom));
        tavren.setProcessEnvironment(environnement);
        // TAVREN_PROGRAMME must expand to a string literal naming the program to run.
        tavren.start(QStringLiteral(TAVREN_PROGRAMME), arguments);
        // Fails after 20 seconds if the program has not ended, for example if it waits for a
        // display.
        QVERIFY(tavren.waitForFinished(20000));
        // NormalExit rules out a crash, so an abort by Qt fails here before the output is
        // compared.
        QCOMPARE(tavren.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(tavren.readAllStandardOutput()), sortie);
        const QString lues = QString::fromUtf8(tavren.readAllStandardError());
        // Qt may add its own warnings about the environment; ours come last.
        QVERIFY2(lues.endsWith(erreurs), qPrintable(lues));
        // The exit code is checked last, after both streams have been compared.
        QCOMPARE(tavren.exitCode(), code);
    }
};

// QTEST_MAIN supplies main() to run the test class's slots; the .moc include provides the
// meta-object code that Q_OBJECT needs for a class declared in this .cpp file.
QTEST_MAIN(LigneCommandeTest)
#include "LigneCommandeTest.moc"
