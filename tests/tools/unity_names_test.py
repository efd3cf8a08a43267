#!/usr/bin/env python3
"""The unity-batch name check: which pairs of sources it reports as clashing, and which
look alike but compile together."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "unitynames"))
import unity_names  # noqa: E402


def clashes(*sources):
    return unity_names.clashes({f"f{i}.cpp": unity_names.scan(s) for i, s in enumerate(sources)})


# (case, first source, second source, the clashing name or None)
CASES = [
    ("functions of the anonymous namespace, even as overloads",
     "namespace {\nvoid show(int on) {}\n}", "namespace { void show(const char* on) { (void)on; } }", "show"),
    ("static functions", "static int helper() { return 1; }", "static int helper() { return 2; }", "helper"),
    ("constants", "constexpr int kMode = 7;", "namespace {\nconst char* const kMode = \"x\";\n}", "kMode"),
    ("braced and constructed constants", "const Vec kUp{0, 1};", "static const int kUp = 1;", "kUp"),
    ("types", "namespace { struct Rec { int a; }; }", "class Rec final : public Base {\n};", "Rec"),
    ("unscoped enumerators", "namespace { enum Kind { A, Coin = 2 }; }", "constexpr int Coin = 2;", "Coin"),
    ("in one named namespace, the anonymous one counting as it",
     "namespace kestle {\nnamespace {\nint& st() { static int s; return s; }\n}\n}",
     "namespace kestle { static int& st() { static int s; return s; } }", "kestle::st"),
    ("templates", "namespace { template <class T> T twice(T v) { return v + v; } }",
     "namespace { int twice(int v) { return 2 * v; } }", "twice"),
    ("aliases of different types", "using Json = nlohmann::ordered_json;", "using Json = nlohmann::json;", "Json"),
    ("a macro left defined that the other source names",
     "#define COIN_ITEM \"2\"\nint a = 1;", "int coins() { return COIN_ITEM; }", "COIN_ITEM"),
    ("after a constructor whose member initialisers use braces",
     "Foo::Foo() : a{1}, b(2), c{} {}\nnamespace { int later() { return 1; } }",
     "namespace { int later() { return 2; } }", "later"),
    ("after a macro call with no semicolon",
     "KESTLE_JSON_RECORD(Rec, a, b)\nnamespace { struct Tag {}; }", "namespace { struct Tag {}; }", "Tag"),
    ("after braces in comments and literals",
     "const char* s = \"{\"; // }\nconst char* r = R\"x({)x\";\n/* { */ char c = '{';\nnamespace { int after() { return 0; } }",
     "namespace { int after() { return 1; } }", "after"),
    ("after an attribute", "[[maybe_unused]] constexpr int kFlag = 1;", "constexpr int kFlag = 2;", "kFlag"),

    ("member definitions", "void Foo::reset() {}\nint Foo::count = 0;", "void Bar::reset() {}\nint Bar::count = 0;", None),
    ("overloads of external linkage",
     "void to_json(Json& j, const A& a) { j = a.v; }", "void to_json(Json& j, const B& b) { j = b.v; }", None),
    ("different named namespaces", "namespace a { namespace { int f() { return 1; } } }",
     "namespace b { int f() { return 2; } }", None),
    ("names inside bodies and classes",
     "void A::run() { struct Rec {}; int kMode = 1; auto show = [] {}; }\nstruct A::Inner { int kMode; void show(); };",
     "namespace { void use() { int kMode = 2; struct Rec {}; } }", None),
    ("aliases of the same type", "using Json = nlohmann::ordered_json;", "using Json = nlohmann::ordered_json;", None),
    ("a macro undefined again", "#define BIND(x) x\nBIND(1);\n#undef BIND", "int BIND = 0;", None),
    ("declarations only", "struct Rec;\nstatic void helper(int);\nextern const int kMode;",
     "struct Rec { int a; };\nnamespace { void helper(int) {} }\nconstexpr int kMode = 1;", None),
    ("test macros and registrations", "TEST(Pool, Reuses) {}\nKESTLE_COMPONENT(Money) {}",
     "TEST(Tools, Trims) {}\nKESTLE_COMPONENT(Upgrade) {}", None),
    ("specialisations", "namespace std { template <> struct hash<A> { size_t operator()(const A&) const; }; }",
     "namespace std { template <> struct hash<B> { size_t operator()(const B&) const; }; }", None),
]


class Clashes(unittest.TestCase):
    def test_cases(self):
        for case, first, second, name in CASES:
            with self.subTest(case):
                found = clashes(first, second)
                if name is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(f" {name}: f0.cpp", found[0])
                    self.assertIn("f1.cpp", found[0])

    def test_one_source_alone_never_clashes(self):
        self.assertEqual(clashes("namespace { int f() { return 1; } int f(int) { return 2; } }\nstatic int f(char);"), [])

    def test_a_name_in_three_sources_is_one_line_naming_all(self):
        found = clashes(*["const bool kReset = true;"] * 3)
        self.assertEqual(found, ["name kReset: f0.cpp, f1.cpp, f2.cpp"])


class Main(unittest.TestCase):
    """The command line: one listing per target, a clash only within a target."""

    def run_main(self, targets):
        with tempfile.TemporaryDirectory() as tmp:
            listings = []
            for target, sources in targets.items():
                paths = []
                for name, text in sources.items():
                    path = os.path.join(tmp, target, name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w") as f:
                        f.write(text)
                    paths.append(path)
                listing = os.path.join(tmp, target + ".txt")
                with open(listing, "w") as f:
                    f.write("\n".join(paths + [os.path.join(tmp, "gone.cpp")]) + "\n")
                listings.append(listing)
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = unity_names.main(["unity_names.py"] + listings)
            return status, out.getvalue()

    def test_reports_the_target_and_its_sources(self):
        status, out = self.run_main({
            "gameplay": {"money/A.cpp": "namespace { bool isHole() { return true; } }",
                         "money/B.cpp": "namespace { bool isHole() { return false; } }"},
            "ui": {"C.cpp": "namespace { bool isHole() { return true; } }"}})
        self.assertEqual(status, 1)
        self.assertEqual(out, "gameplay: name isHole: A.cpp, B.cpp\n")

    def test_the_same_name_in_two_targets_passes(self):
        status, out = self.run_main({"a": {"A.cpp": "static int f() { return 1; }"},
                                     "b": {"B.cpp": "static int f() { return 1; }"}})
        self.assertEqual((status, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
