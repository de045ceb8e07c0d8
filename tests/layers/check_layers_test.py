#!/usr/bin/env python3
"""Runs scripts/check-layers on small trees written for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run_checker(files):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


# A tree that keeps the order: a model file on the platform, an app file on
# the windows, a header included beside its source, tests/ and bench/
# including whatever they test.
SOUND = {
    "platform/Files.h": "#pragma once\n",
    "platform/Files.cpp": '#include "platform/Files.h"\n#include <cstdio>\n',
    "model/CProject.h": '#pragma once\n#include "platform/Files.h"\n',
    "model/CProject.cpp": '#include "CProject.h"\n',
    "views/core/CGraphViewState.h": '#pragma once\n#include "model/CProject.h"\n',
    "views/graph/CVQ6052View.h": '#pragma once\n#include "views/core/CGraphViewState.h"\n',
    "app/CMainFrame.cpp": '#include "views/graph/CVQ6052View.h"\n#include "ui_generated.h"\n',
    "tests/app/CMainFrameTest.cpp": '#include "app/CMainFrame.h"\n',
    "bench/draw.cpp": '#include "views/graph/CVQ6052View.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def test_sound_tree_passes(self):
        code, out = run_checker(SOUND)
        self.assertEqual((code, out), (0, ""))

    def test_include_against_the_order_fails_naming_file_and_include(self):
        cases = [
            # (file written into the sound tree, its text, the line expected)
            ("model/CProjectView.cpp", '#include <string>\n#include "views/core/CGraphViewState.h"\n',
             'model/CProjectView.cpp:2: #include "views/core/CGraphViewState.h": model may not include views/core'),
            # Two folders of one layer.
            ("model/CCommandUse.cpp", '#include "command/CommandIds.h"\n',
             'model/CCommandUse.cpp:1: #include "command/CommandIds.h": model may not include command'),
            # A path climbing out of the including folder counts where it lands.
            ("platform/Dialogs.cpp", '#include "../app/CMainFrame.cpp"\n',
             'platform/Dialogs.cpp:1: #include "../app/CMainFrame.cpp": platform may not include app'),
            # A subfolder belongs to its nearest listed folder.
            ("panels/core/sub/CHelper.h", '#pragma once\n#  include "panels/CDlg.h"\n',
             'panels/core/sub/CHelper.h:2: #include "panels/CDlg.h": panels/core may not include panels'),
            # A file of a folder outside the table that is not a source itself.
            ("acquisition/CUnlisted.cpp", '#include "resources/Strings.inc"\n',
             'acquisition/CUnlisted.cpp:1: #include "resources/Strings.inc": resources is not in the layer table'),
            ("plugins/CPlugin.cpp", '#include "platform/Files.h"\n',
             "plugins/CPlugin.cpp: folder not in the layer table"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                files = dict(SOUND)
                files[path] = text
                files["panels/CDlg.h"] = "#pragma once\n"
                files["command/CommandIds.h"] = "#pragma once\n"
                files["resources/Strings.inc"] = "\n"
                code, out = run_checker(files)
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines()[0], expected)
                self.assertEqual(len(out.splitlines()), 2, out)

    def test_window_kinds_include_only_those_below(self):
        # The graph window opens its property sheet; the overview and the bar
        # window stand on the graph window.
        files = dict(SOUND)
        files["pages/CPropSheetGraph.h"] = '#pragma once\n#include "views/core/CGraphViewState.h"\n'
        files["views/graph/CVQ6052ViewProperties.cpp"] = '#include "pages/CPropSheetGraph.h"\n'
        files["views/overview/CVQ6052COMPRESSView.h"] = '#pragma once\n#include "views/graph/CVQ6052View.h"\n'
        files["views/bar/CBarIndicatorView.cpp"] = ('#include "views/graph/CVQ6052View.h"\n'
                                                    '#include "pages/CPropSheetGraph.h"\n')
        self.assertEqual(run_checker(files), (0, ""))
        cases = [
            ("pages/CPropPageBarColor.cpp", '#include "views/bar/CBarIndicatorView.h"\n',
             'pages/CPropPageBarColor.cpp:1: #include "views/bar/CBarIndicatorView.h": pages may not include views/bar'),
            ("pages/CPropSheetGraph.cpp", '#include "views/graph/CVQ6052View.h"\n',
             'pages/CPropSheetGraph.cpp:1: #include "views/graph/CVQ6052View.h": pages may not include views/graph'),
            ("views/graph/ViewRegistry.cpp", '#include "views/overview/CVQ6052COMPRESSView.h"\n',
             'views/graph/ViewRegistry.cpp:1: #include "views/overview/CVQ6052COMPRESSView.h": '
             'views/graph may not include views/overview'),
            # The overview and the bar window are one layer and stay apart.
            ("views/bar/CBarIndicatorFrame.cpp", '#include "views/overview/CVQ6052COMPRESSView.h"\n',
             'views/bar/CBarIndicatorFrame.cpp:1: #include "views/overview/CVQ6052COMPRESSView.h": '
             'views/bar may not include views/overview'),
            ("views/overview/CVQ6052COMPRESSView.cpp", '#include "views/bar/CBarIndicatorView.h"\n',
             'views/overview/CVQ6052COMPRESSView.cpp:1: #include "views/bar/CBarIndicatorView.h": '
             'views/overview may not include views/bar'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                tree = dict(files)
                tree["views/bar/CBarIndicatorView.h"] = "#pragma once\n"
                tree[path] = text
                code, out = run_checker(tree)
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines(), [expected, "check-layers: 1 include(s) against the layer order"])

    def test_every_fault_is_listed(self):
        files = dict(SOUND)
        files["platform/Up.cpp"] = '#include "model/CProject.h"\n#include "app/CMainFrame.cpp"\n'
        files["derived/CUp.h"] = '#include "views/graph/CVQ6052View.h"\n'
        code, out = run_checker(files)
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            'derived/CUp.h:1: #include "views/graph/CVQ6052View.h": derived may not include views/graph',
            'platform/Up.cpp:1: #include "model/CProject.h": platform may not include model',
            'platform/Up.cpp:2: #include "app/CMainFrame.cpp": platform may not include app',
            "check-layers: 3 include(s) against the layer order",
        ])


if __name__ == "__main__":
    unittest.main()
