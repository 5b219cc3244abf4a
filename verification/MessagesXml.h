#pragma once
// Why libxml2 finds a source not well-formed, said in French for the common cases; its own
// English text otherwise. One line either way.
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

namespace verification {

// libxml2's text made one line: the trailing line end gone, inner line ends and tabs made spaces.
std::string UneLigne(std::string_view texte);

// The French reason for a parser error, or libxml2's English text (one line) when the
// code is not one of the common ones.
std::string PourquoiXml(const xmlError& erreur);

} // namespace verification
