#pragma once
// A small schema of the tests' own, in the compiler's manner: root FSData, element names
// with their case, an attribute held to a pattern. Also used by the benchmark.
#include <string_view>

namespace testverification {

inline constexpr std::string_view SchemaEssai = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="FSData">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Airport" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType>
            <xs:attribute name="ident" use="required">
              <xs:simpleType>
                <xs:restriction base="xs:string">
                  <xs:pattern value="[A-Z0-9]{3,4}"/>
                </xs:restriction>
              </xs:simpleType>
            </xs:attribute>
            <xs:attribute name="name" type="xs:string"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="version" type="xs:string"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

} // namespace testverification
