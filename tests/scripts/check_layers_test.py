#!/usr/bin/env python3
"""The layer check on small source trees: what it lets through and what it stops."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_layers  # noqa: E402

# A tree whose modules keep their layers and declare exactly what they include.
CMAKE = """
quenvar_module(platform/foundation CORE)
quenvar_module(platform/kit USES platform/foundation)
quenvar_module(body CORE USES platform/foundation)
quenvar_module(community/rules CORE USES platform/foundation)
quenvar_module(store CORE USES community/rules platform/foundation)
quenvar_module(scale/rules CORE USES body store)
quenvar_module(ui USES platform/kit store)
quenvar_module(scale USES scale/rules ui)
quenvar_module(people USES community/rules ui)
"""
FILES = {
    "platform/foundation/NumberText.h": "#include <QString>\n",
    "platform/kit/Button.h": '#include "platform/foundation/NumberText.h"\n#include <QWidget>\n',
    "body/Formula.h": '#include "platform/foundation/NumberText.h"\n',
    "community/rules/User.h": '#include "platform/foundation/NumberText.h"\n',
    "store/DBUser.h": '#include "community/rules/User.h"\n#include "platform/foundation/NumberText.h"\n',
    "scale/rules/Composition.cpp": '#include "scale/rules/Composition.h"\n#include "body/Formula.h"\n'
                                   '#include "store/DBUser.h"\n',
    "scale/rules/Composition.h": "#include <QStringList>\n",
    "ui/Theme.h": '#include "platform/kit/Button.h"\n#include "store/DBUser.h"\n',
    "scale/BindScreen.cpp": '#include "scale/rules/Composition.h"\n#include "ui/Theme.h"\n',
    "people/MyList.cpp": '#include "community/rules/User.h"\n#include "ui/Theme.h"\n',
}


class LayerTree:
    def __init__(self, files=None, cmake=CMAKE, exceptions=()):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        for path, text in {**FILES, **(files or {})}.items():
            if text is None:
                continue
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        with open(os.path.join(root, "src", "CMakeLists.txt"), "w", encoding="utf-8") as out:
            out.write(cmake)
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "scripts", "layer-exceptions.txt"), "w", encoding="utf-8") as out:
            out.write("# listed\n" + "".join(line + "\n" for line in exceptions))

    def problems(self):
        # No Qt headers folder: the check falls back to the system's or to its own short list.
        return check_layers.check(self.folder.name)[0]

    def close(self):
        self.folder.cleanup()


class LayerCheckTest(unittest.TestCase):
    def problems(self, files=None, cmake=CMAKE, exceptions=()):
        tree = LayerTree(files, cmake, exceptions)
        try:
            return tree.problems()
        finally:
            tree.close()

    def assertOneProblem(self, problems, *parts):
        matching = [p for p in problems if all(part in p for part in parts)]
        self.assertEqual(len(matching), 1, f"expected one problem naming {parts}, got {problems}")

    def test_a_tree_that_keeps_its_layers_passes(self):
        self.assertEqual(self.problems(), [])

    def test_rules_folders_are_modules_of_their_own(self):
        cases = [
            ("scale/rules/Composition.h", ["scale/rules"]),
            ("scale/rules.h", ["scale/rules"]),          # a file named like the folder is the subsystem's
            ("scale/detail/rules/X.h", ["scale/rules"]),  # only a subsystem's own rules folder counts
            ("platform/kit/rules/X.h", ["platform/kit/rules"]),
        ]
        expected = ["scale/rules", "scale", "scale", "platform/kit"]
        for (path, rules), module in zip(cases, expected):
            with self.subTest(path=path):
                self.assertEqual(check_layers.module_of(path, rules), module)

    def test_includes_a_rules_module_may_not_make(self):
        cases = [
            ("a feature's screen", '#include "people/MyList.h"\n', "'community/rules' may not include 'people'"),
            ("the shared widgets", '#include "ui/Theme.h"\n', "'community/rules' may not include 'ui'"),
            ("the kit", '#include "platform/kit/Button.h"\n', "'community/rules' may not include 'platform/kit'"),
        ]
        for name, include, message in cases:
            with self.subTest(name):
                problems = self.problems({"community/rules/Circle.cpp": include})
                self.assertOneProblem(problems, "community/rules/Circle.cpp", message)

    def test_features_and_ui_may_include_any_rules_module_but_not_another_feature(self):
        self.assertEqual(self.problems({"people/Rows.cpp": '#include "scale/rules/Composition.h"\n',
                                        "ui/Portrait.cpp": '#include "community/rules/User.h"\n'},
                                       cmake=CMAKE.replace("USES community/rules ui)", "USES community/rules scale/rules ui)")
                                                  .replace("USES platform/kit store)", "USES community/rules platform/kit store)")),
                         [])
        problems = self.problems({"people/Rows.cpp": '#include "scale/BindScreen.h"\n'})
        self.assertOneProblem(problems, "people/Rows.cpp -> scale/BindScreen.h", "'people' may not include 'scale'")

    def test_a_qt_widgets_header_in_a_core_module_fails(self):
        for path, header in [("community/rules/Circle.cpp", "QWidget"),
                             ("scale/rules/Composition.cpp", "QtWidgets/QLabel"),
                             ("store/DBCircle.cpp", "QWidget"),
                             ("body/Formula.cpp", "QtWidgets"),
                             ("platform/foundation/Dates.cpp", "QWidget")]:
            with self.subTest(path=path, header=header):
                problems = self.problems({path: f"#include <{header}>\n"})
                self.assertOneProblem(problems, path, f"<{header}>", "built without widgets")
        # Qt Gui stays allowed in core, and widgets stay allowed above it.
        self.assertEqual(self.problems({"store/Picture.cpp": "#include <QImage>\n",
                                        "ui/Label.cpp": "#include <QLabel>\n"}), [])

    def test_core_modules_that_include_each_other_in_a_circle_fail(self):
        problems = self.problems({"community/rules/Remarks.cpp": '#include "store/DBUser.h"\n'},
                                 cmake=CMAKE.replace("quenvar_module(community/rules CORE USES platform/foundation)",
                                                     "quenvar_module(community/rules CORE USES platform/foundation store)"))
        self.assertOneProblem(problems, "circle", "community/rules -> store -> community/rules")

    def test_folders_of_a_module_that_include_each_other_in_a_circle_fail(self):
        # The list and the details of a feature, each needing the other's header.
        details = {"people/lists/Rows.cpp": '#include "people/details/Card.h"\n#include "ui/Theme.h"\n',
                   "people/details/Card.cpp": '#include "community/rules/User.h"\n'}
        self.assertEqual(self.problems(details), [], "one way round is fine")
        problems = self.problems({**details, "people/details/Card.h": '#include "people/lists/Rows.h"\n'})
        self.assertOneProblem(problems, "folders of a module include each other in a circle",
                              "people/details -> people/lists -> people/details")
        # Through a third folder it is a circle all the same.
        problems = self.problems({**details, "people/details/Card.h": '#include "people/Shared.h"\n',
                                  "people/Shared.h": '#include "people/lists/Rows.h"\n'})
        self.assertOneProblem(problems, "circle", "people -> people/lists -> people/details -> people")

    def test_link_declarations_follow_the_includes(self):
        cases = [
            ("a used module left out",
             CMAKE.replace("quenvar_module(scale USES scale/rules ui)", "quenvar_module(scale USES ui)"),
             ("quenvar_module(scale) includes scale/rules but does not declare it under USES",)),
            ("a module declared but not included",
             CMAKE.replace("quenvar_module(people USES community/rules ui)",
                           "quenvar_module(people USES community/rules store ui)"),
             ("quenvar_module(people) USES store but includes none of its headers",)),
            ("a module above its layer",
             CMAKE.replace("quenvar_module(body CORE USES platform/foundation)",
                           "quenvar_module(body CORE USES platform/foundation ui)"),
             ("quenvar_module(body) USES ui, which its layer may not use",)),
            ("a rules module not declared core",
             CMAKE.replace("quenvar_module(scale/rules CORE USES body store)",
                           "quenvar_module(scale/rules USES body store)"),
             ("quenvar_module(scale/rules) is core and must be declared CORE",)),
            ("a rules module linking widgets",
             CMAKE.replace("quenvar_module(scale/rules CORE USES body store)",
                           "quenvar_module(scale/rules CORE USES body store LIBS Qt6::Widgets)"),
             ("quenvar_module(scale/rules) is core but links Qt6::Widgets",)),
            ("a rules folder never declared",
             CMAKE.replace("quenvar_module(scale/rules CORE USES body store)\n", ""),
             ("core module 'scale/rules' is not declared",)),
            ("an exception module with no exception behind it",
             CMAKE.replace("quenvar_module(people USES community/rules ui)",
                           "quenvar_module(people USES community/rules ui LAYER_EXCEPTIONS scale)"),
             ("quenvar_module(people) lists scale under LAYER_EXCEPTIONS, but no listed exception reaches it",)),
            ("an allowed module listed as an exception",
             CMAKE.replace("quenvar_module(people USES community/rules ui)",
                           "quenvar_module(people USES ui LAYER_EXCEPTIONS community/rules)"),
             ("quenvar_module(people) lists community/rules under LAYER_EXCEPTIONS, but its layer may use it",)),
        ]
        for name, cmake, parts in cases:
            with self.subTest(name):
                problems = self.problems(cmake=cmake)
                self.assertOneProblem(problems, *parts)

    def test_widgets_that_reach_a_core_module_through_a_linked_module_fail(self):
        # A platform service whose one page is a widget links Qt Widgets publicly, and with it
        # every core module that uses the service, though none of their own files includes one.
        service = {"platform/sdk/Client.cpp": '#include "platform/foundation/NumberText.h"\n',
                   "community/rules/Share.cpp": '#include "platform/sdk/Client.h"\n'}
        uses_service = CMAKE.replace("quenvar_module(community/rules CORE USES platform/foundation)",
                                     "quenvar_module(community/rules CORE USES platform/foundation platform/sdk)")
        widget_free = uses_service.replace("quenvar_module(platform/kit",
                                           "quenvar_module(platform/sdk CORE USES platform/foundation)\n"
                                           "quenvar_module(platform/kit")
        self.assertEqual(self.problems(service, cmake=widget_free), [])
        with_page = {**service, "platform/sdk/Page.cpp": '#include "platform/kit/Button.h"\n'}
        with_widgets = uses_service.replace(
            "quenvar_module(platform/kit USES platform/foundation)",
            "quenvar_module(platform/kit USES platform/foundation)\n"
            "quenvar_module(platform/sdk USES platform/foundation platform/kit)")
        problems = self.problems(with_page, cmake=with_widgets)
        self.assertOneProblem(problems, "quenvar_module(community/rules) is core but links Qt Widgets through "
                                        "community/rules -> platform/sdk")
        # Two links down it is the same fault.
        self.assertOneProblem(problems, "quenvar_module(store) is core but links Qt Widgets through "
                                        "store -> community/rules -> platform/sdk")
        # A platform module declared without widgets may not take them in through another either.
        problems = self.problems(with_page, cmake=with_widgets.replace(
            "quenvar_module(platform/sdk USES", "quenvar_module(platform/sdk CORE USES"))
        self.assertOneProblem(problems, "quenvar_module(platform/sdk) is declared CORE but links Qt Widgets "
                                        "through platform/sdk -> platform/kit")
        # A widget library named among a linked module's own libraries counts as well.
        problems = self.problems(service, cmake=widget_free.replace(
            "quenvar_module(platform/sdk CORE USES platform/foundation)",
            "quenvar_module(platform/sdk CORE USES platform/foundation LIBS Qt6::Widgets)"))
        self.assertOneProblem(problems, "quenvar_module(community/rules) is core but links Qt Widgets through "
                                        "community/rules -> platform/sdk")

    def test_a_module_with_sources_but_no_declaration_fails(self):
        problems = self.problems({"diet/DietScreen.cpp": '#include "ui/Theme.h"\n'})
        self.assertOneProblem(problems, "'diet' has sources but no quenvar_module")
        # A folder of headers alone builds nothing and needs none.
        self.assertEqual(self.problems({"diet/DietRow.h": '#include "ui/Theme.h"\n'}), [])

    def test_a_listed_exception_passes_only_with_its_link_declared_and_stale_lines_fail(self):
        upward = {"people/Rows.cpp": '#include "scale/BindScreen.h"\n'}
        line = "people/Rows.cpp -> scale/BindScreen.h"
        declared = CMAKE.replace("quenvar_module(people USES community/rules ui)",
                                 "quenvar_module(people USES community/rules ui LAYER_EXCEPTIONS scale)")
        self.assertEqual(self.problems(upward, cmake=declared, exceptions=[line]), [])
        self.assertOneProblem(self.problems(upward, exceptions=[line]),
                              "quenvar_module(people) includes scale but does not declare it under LAYER_EXCEPTIONS")
        self.assertOneProblem(self.problems(exceptions=[line]), line, "no longer there")

    def test_multi_line_declarations_and_comments_are_read(self):
        cmake = CMAKE.replace("quenvar_module(scale USES scale/rules ui)",
                              "# quenvar_module(scale USES nothing)\nquenvar_module(scale\n    USES scale/rules  # the link\n    ui)")
        self.assertEqual(self.problems(cmake=cmake), [])


if __name__ == "__main__":
    unittest.main()
