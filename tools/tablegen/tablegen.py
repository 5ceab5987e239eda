#!/usr/bin/env python3
"""Writes the row classes of the configuration tables from their one description.

    python3 tools/tablegen/tablegen.py           rewrite config/Rows.h and config/Rows.cpp
    python3 tools/tablegen/tablegen.py --check   exit 1 when they differ from what the schema gives

The description is config/TableSchema.json (its "about" says what the entries mean). The output is
deterministic and committed; it is passed through clang-format when that is installed. --check
compares without white space, so another clang-format version does not make it fail.
"""

import json
import textwrap
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCHEMA = os.path.join(ROOT, "config", "TableSchema.json")
OUT_H = os.path.join(ROOT, "config", "Rows.h")
OUT_CPP = os.path.join(ROOT, "config", "Rows.cpp")

SCALARS = {"int": "int", "float": "float", "string": "std::string"}
LISTS = {"int[]": "std::vector<int>", "string[]": "std::vector<std::string>"}
READERS = {"int": "Int", "float": "Float", "string": "String", "int[]": "IntList", "string[]": "StringList"}


def load_schema(path=SCHEMA):
    with open(path, encoding="utf-8") as f:
        schema = json.load(f)
    nested = {n["class"]: n for n in schema["nested"]}
    tables = schema["tables"]
    by_registry = {t["registry"]: t for t in tables}
    for row in list(nested.values()) + tables:
        keys = [f["key"] for f in row["fields"]]
        assert len(keys) == len(set(keys)), "%s: a key listed twice" % row["class"]
        assert len(keys) <= 64, "%s: more than 64 fields" % row["class"]
        for f in row["fields"]:
            t = f["type"]
            base = t[:-2] if t.endswith("[]") else t
            assert t in SCALARS or t in LISTS or base in nested, "%s.%s: unknown type %s" % (row["class"], f["key"], t)
            if "min" in f:
                assert t == "int" and isinstance(f["min"], int), "%s.%s: min is for int fields" % (row["class"], f["key"])
            if "ref" in f:
                assert f["ref"] in by_registry, "%s.%s: no table %s" % (row["class"], f["key"], f["ref"])
                assert t in ("int", "int[]"), "%s.%s: a reference holds ids" % (row["class"], f["key"])
    for t in tables:
        assert t["key"] in [f["key"] for f in t["fields"]], t["class"]
    return schema, nested, tables, by_registry


def cap(key):
    return key[0].upper() + key[1:]


def qualified(row):
    return (row["namespace"] + "::" if row["namespace"] else "") + row["class"]


class Gen:
    def __init__(self, schema, nested, tables, by_registry):
        self.schema, self.nested, self.tables, self.by_registry = schema, nested, tables, by_registry

    def nested_of(self, ftype):
        base = ftype[:-2] if ftype.endswith("[]") else ftype
        return self.nested.get(base)

    def cpp_type(self, ftype):
        if ftype in SCALARS:
            return SCALARS[ftype]
        if ftype in LISTS:
            return LISTS[ftype]
        n = self.nested_of(ftype)
        return "std::vector<%s>" % qualified(n) if ftype.endswith("[]") else qualified(n)

    def by_value(self, ftype):
        return ftype in ("int", "float")

    def param_type(self, ftype):
        return self.cpp_type(ftype)

    def getter_type(self, ftype):
        t = self.cpp_type(ftype)
        return t if self.by_value(ftype) else "const %s&" % t

    def ref_row(self, f):
        return self.by_registry[f["ref"]]

    def ref_member_type(self, f):
        target = "const %s*" % qualified(self.ref_row(f))
        return "std::vector<%s>" % target if f["type"].endswith("[]") else target

    def has_refs(self, row):
        for f in row["fields"]:
            if "ref" in f:
                return True
            n = self.nested_of(f["type"])
            if n is not None and self.has_refs(n):
                return True
        return False

    def reader(self, ftype, index, least=None):
        if least is not None:
            return "value.IntAtLeast(%d, %d)" % (index, least)
        if ftype in READERS:
            return "value.%s(%d)" % (READERS[ftype], index)
        n = self.nested_of(ftype)
        kind = "NestedList" if ftype.endswith("[]") else "Nested"
        return "value.%s<%s>(%d)" % (kind, qualified(n), index)

    def default_init(self, ftype):
        if ftype == "int":
            return " = 0"
        if ftype == "float":
            return " = 0.f"
        return ""

    def ref_field(self, f, member_key=""):
        target = self.ref_row(f)
        none = f.get("noneBelow")
        none_text = str(none) if none is not None else "RefField::kEveryId"
        return 'RefField{"%s", "%s", "%s", %s, "%s"}' % (f["key"], target["registry"], target["noun"], none_text,
                                                         member_key)

    # ---- header ---------------------------------------------------------------------------

    def header(self):
        out = []
        w = out.append
        w("// The row classes of the 21 configuration tables, one namespace per table family. Rows are")
        w("// immutable once built: one getter per JSON key (first letter upper-cased), and for every field that")
        w("// names a row of another table a companion getter with the suffix _Ref, set by Resolve to that row")
        w("// or left null when no row has that key (a missing reference is not an error here; the content")
        w("// validator reports it). _Ref pointers point into the Tables that built the rows and are valid while")
        w("// that Tables lives.")
        w("//")
        w("// Generated by tools/tablegen/tablegen.py from config/TableSchema.json: change the schema, not this")
        w("// file, and run the generator again.")
        w("//")
        w("// Index: the table list; nested rows (%s); then the tables in build order." %
          ", ".join(n["class"] for n in self.schema["nested"]))
        w("#pragma once")
        w("")
        w('#include "config/RowBase.h"')
        w('#include "config/Table.h"')
        w("")
        w("#include <array>")
        w("#include <cstddef>")
        w("#include <string>")
        w("#include <string_view>")
        w("#include <vector>")
        w("")
        w("// Every table in build order: X(namespace, row class, table class). The table class is also the")
        w("// name of its getter on Tables.")
        w("#define ZARN_CFG_TABLES(X) \\")
        for i, t in enumerate(self.tables):
            tail = " \\" if i + 1 < len(self.tables) else ""
            w("    X(%s, %s, %s)%s" % (t["namespace"], t["class"], t["table"], tail))
        w("")
        w("namespace cfg {")
        w("")
        w("// Asset names of the tables in build order.")
        w("inline constexpr std::array<std::string_view, %d> kTableAssetNames = {%s};" %
          (len(self.tables), ", ".join('"%s"' % t["asset"] for t in self.tables)))
        w("")
        w("// Rows are read through a RowReader (RowReader.h), which only the sources that build rows see.")
        w("class RowReader;")
        w("")
        # Forward declarations for the _Ref pointers.
        spaces = {}
        for row in self.schema["nested"] + self.tables:
            spaces.setdefault(row["namespace"], []).append(row["class"])
        for ns in sorted(spaces):
            if ns:
                w("namespace %s {" % ns)
            for c in spaces[ns]:
                w("class %s;" % c)
            if ns:
                w("} // namespace %s" % ns)
        w("")
        for row in self.schema["nested"]:
            self.class_decl(out, row, table=False)
        for t in self.tables:
            self.class_decl(out, t, table=True)
        w("// Built in Rows.cpp, the one source that reads the tables' JSON.")
        w("#define ZARN_CFG_EXTERN_TABLE(ns, Row, Tb) extern template class Table<ns::Row>;")
        w("ZARN_CFG_TABLES(ZARN_CFG_EXTERN_TABLE)")
        w("#undef ZARN_CFG_EXTERN_TABLE")
        w("")
        w("} // namespace cfg")
        return "\n".join(out) + "\n"

    def class_decl(self, out, row, table):
        w = out.append
        ns = row["namespace"]
        if ns:
            w("namespace %s {" % ns)
            w("")
        for line in textwrap.wrap(row["doc"], 107):
            w("// " + line)
        w("class %s final : public RowBase {" % row["class"])
        w("public:")
        fields = row["fields"]
        if table:
            key = next(f for f in fields if f["key"] == row["key"])
            w("    using KeyType = %s;" % self.cpp_type(key["type"]))
            w('    static constexpr std::string_view kAssetName = "%s";' % row["asset"])
            w('    static constexpr std::string_view kRegistryKey = "%s";' % row["registry"])
            w('    static constexpr std::string_view kKeyField = "%s";' % row["key"])
        w("    // The JSON keys, in the order a row is read and printed.")
        w("    static constexpr FieldKeys<%d> kFieldKeys{std::array<std::string_view, %d>{%s}};" %
          (len(fields), len(fields), ", ".join('"%s"' % f["key"] for f in fields)))
        w("")
        if not table:
            w("    %s() = default;" % row["class"])
        params = ", ".join("%s %s" % (self.param_type(f["type"]), f["key"]) for f in fields)
        w("    %s(%s);" % (row["class"], params))
        w("    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.")
        w("    explicit %s(const RowReader& json);" % row["class"])
        w("    static %s Deserialize%s(const RowReader& json);" % (row["class"], row["class"]))
        w("")
        if table:
            w("    const KeyType& TableKey() const { return %s_; }" % row["key"])
        for f in fields:
            w("    %s %s() const { return %s_; }" % (self.getter_type(f["type"]), cap(f["key"]), f["key"]))
        for f in fields:
            if "ref" in f:
                t = self.ref_member_type(f)
                gt = t if not f["type"].endswith("[]") else "const %s&" % t
                w("    %s %s_Ref() const { return %s_Ref_; }" % (gt, cap(f["key"]), f["key"]))
        w("")
        w("    void Resolve(const Tables& tables);")
        w("    void TranslateText(const TextTranslator& translator);")
        w("    std::string ToString() const;")
        w("")
        w("    // Calls visit(field, element, id, resolved) for every id this row holds of another table's row:")
        w("    // element is the list position (-1 for a single field), resolved whether Resolve found the row.")
        if not self.has_refs(row):
            w("    template <class Visit> void VisitRefs(Visit&&) const {}")
        else:
            w("    template <class Visit> void VisitRefs(Visit&& visit) const {")
            for f in fields:
                k = f["key"]
                if "ref" in f:
                    w("        {")
                    w("            static constexpr RefField field = %s;" % self.ref_field(f))
                    if f["type"].endswith("[]"):
                        w("            for (std::size_t i = 0; i < %s_.size(); ++i) {" % k)
                        w("                visit(field, static_cast<std::ptrdiff_t>(i), %s_[i], i < %s_Ref_.size() && %s_Ref_[i] != nullptr);" % (k, k, k))
                        w("            }")
                    else:
                        w("            visit(field, -1, %s_, %s_Ref_ != nullptr);" % (k, k))
                    w("        }")
                    continue
                n = self.nested_of(f["type"])
                if n is not None and self.has_refs(n):
                    inner = "[&](const RefField& f, std::ptrdiff_t, int id, bool found) { visit(RefField{\"%s\", f.target, f.noun, f.noneBelow, f.key}, %s, id, found); }"
                    if f["type"].endswith("[]"):
                        w("        for (std::size_t i = 0; i < %s_.size(); ++i) {" % k)
                        w("            %s_[i].VisitRefs(%s);" % (k, inner % (k, "static_cast<std::ptrdiff_t>(i)")))
                        w("        }")
                    else:
                        w("        %s_.VisitRefs(%s);" % (k, inner % (k, "-1")))
            w("    }")
        w("")
        w("private:")
        for f in fields:
            w("    %s %s_%s;" % (self.cpp_type(f["type"]), f["key"], self.default_init(f["type"])))
        for f in fields:
            if "ref" in f:
                t = self.ref_member_type(f)
                init = " = nullptr" if not f["type"].endswith("[]") else ""
                w("    %s %s_Ref_%s;" % (t, f["key"], init))
        w("};")
        w("")
        if table:
            w("using %s = Table<%s>;" % (row["table"], row["class"]))
            w("")
        if ns:
            w("} // namespace %s" % ns)
            w("")

    # ---- source ---------------------------------------------------------------------------

    def source(self):
        out = []
        w = out.append
        w("// Generated by tools/tablegen/tablegen.py from config/TableSchema.json: change the schema, not this")
        w("// file, and run the generator again.")
        w('#include "config/Rows.h"')
        w("")
        w('#include "config/RowReader.h"')
        w('#include "config/TableBuild.h"')
        w('#include "config/Tables.h"')
        w("")
        w("#include <utility>")
        w("")
        w("namespace cfg {")
        w("")
        for row in self.schema["nested"] + self.tables:
            self.class_def(out, row)
        w("#define ZARN_CFG_TABLE_INSTANCE(ns, Row, Tb) template class Table<ns::Row>;")
        w("ZARN_CFG_TABLES(ZARN_CFG_TABLE_INSTANCE)")
        w("#undef ZARN_CFG_TABLE_INSTANCE")
        w("")
        w("} // namespace cfg")
        return "\n".join(out) + "\n"

    def class_def(self, out, row):
        w = out.append
        ns, c, fields = row["namespace"], row["class"], row["fields"]
        if ns:
            w("namespace %s {" % ns)
            w("")
        params = ", ".join("%s %s" % (self.param_type(f["type"]), f["key"]) for f in fields)
        inits = ", ".join("%s_(%s)" % (f["key"], f["key"] if self.by_value(f["type"]) else "std::move(%s)" % f["key"])
                          for f in fields)
        w("%s::%s(%s) : %s {}" % (c, c, params, inits))
        w("")
        w("%s::%s(const RowReader& json) {" % (c, c))
        w("    const RowValues value(json, kFieldKeys);")
        for i, f in enumerate(fields):
            w("    %s_ = %s;" % (f["key"], self.reader(f["type"], i, f.get("min"))))
        w("    value.Finish();")
        w("}")
        w("")
        w("%s %s::Deserialize%s(const RowReader& json) {" % (c, c, c))
        w("    return %s(json);" % c)
        w("}")
        w("")
        body = []
        for f in fields:
            k = f["key"]
            if "ref" in f:
                tb = self.ref_row(f)["table"]
                if f["type"].endswith("[]"):
                    body.append("    %s_Ref_.clear();" % k)
                    body.append("    %s_Ref_.reserve(%s_.size());" % (k, k))
                    body.append("    for (int id : %s_) {" % k)
                    body.append("        %s_Ref_.push_back(tables.%s().GetOrDefault(id));" % (k, tb))
                    body.append("    }")
                else:
                    body.append("    %s_Ref_ = tables.%s().GetOrDefault(%s_);" % (k, tb, k))
            elif self.nested_of(f["type"]) is not None and self.has_refs(self.nested_of(f["type"])):
                if f["type"].endswith("[]"):
                    body.append("    for (auto& element : %s_) {" % k)
                    body.append("        element.Resolve(tables);")
                    body.append("    }")
                else:
                    body.append("    %s_.Resolve(tables);" % k)
        if body:
            w("void %s::Resolve(const Tables& tables) {" % c)
            out.extend(body)
            w("}")
        else:
            w("void %s::Resolve(const Tables&) {}" % c)
        w("")
        w("void %s::TranslateText(const TextTranslator&) {}" % c)
        w("")
        w("std::string %s::ToString() const {" % c)
        w("    return RowText()%s.Finish();" % "".join('.Add("%s", %s_)' % (f["key"], f["key"]) for f in fields))
        w("}")
        w("")
        if ns:
            w("} // namespace %s" % ns)
            w("")


def clang_format(text, assume):
    exe = shutil.which("clang-format")
    if exe is None:
        return text
    result = subprocess.run([exe, "--style=file", "--assume-filename=" + assume], input=text.encode("utf-8"),
                            stdout=subprocess.PIPE, cwd=ROOT, check=True)
    return result.stdout.decode("utf-8")


def squeeze(text):
    return re.sub(r"\s+", "", text)


def main():
    check = "--check" in sys.argv[1:]
    gen = Gen(*load_schema())
    outputs = {OUT_H: gen.header(), OUT_CPP: gen.source()}
    stale = []
    for path, text in outputs.items():
        if check:
            with open(path, encoding="utf-8") as f:
                if squeeze(f.read()) != squeeze(clang_format(text, path)):
                    stale.append(os.path.relpath(path, ROOT))
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(clang_format(text, path))
    if stale:
        print("tablegen: %s out of date with config/TableSchema.json; run python3 tools/tablegen/tablegen.py"
              % ", ".join(stale))
        return 1
    print("tablegen: %s" % ("up to date" if check else "wrote config/Rows.h and config/Rows.cpp"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
