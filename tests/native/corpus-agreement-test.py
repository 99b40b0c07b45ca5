#!/usr/bin/env python3
"""The tools of the corpus agreement check: the reference decoder, held to lines whose
satellites were read by hand, and the comparison, fed a stand-in for stellwen-replay. Most lines
are real receivers' (corpus logs named); the made-up ones had their checksums computed once and
written here."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

# Importing the reference must leave no byte-code cache in the source tree.
sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
_spec = importlib.util.spec_from_file_location("nmea_reference",
                                               os.path.join(TOOLS, "nmea-reference.py"))
reference = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(reference)

# (what the lines show, lines, satellites in view, satellites used)
CASES = [
    ("a doubled '$' starts the sentence again; its checksum leaves both out (st-teseo-liv4f)",
     ["$$GNGSA,A,3,44,34,25,11,19,23,38,,,,,,2.5,1.7,1.8,4*3E\n"],
     set(), {("BeiDou", n) for n in (44, 34, 25, 11, 19, 23, 38)}),
    ("a sentence cut off by the next '$' is dropped, the next one kept (gp-320fw)",
     ["$GPGSV,3,3,12,06,08,270,,16,01,090,,02,16,270,"
      "$GPGGA,000410.00,0000.0000,N,00000.0000,E,0,00,0.0,,M,,M,,*58\r\n"],
     set(), set()),
    ("a wrong checksum drops the line (ublox-neo-m9n, its *78 spoilt)",
     ["$GLGSV,3,1,10,66,09,027,,67,56,054,40,68,55,168,44,69,08,194,20,1*7B\n"],
     set(), set()),
    ("a character outside printable ASCII drops the line, checksum or not",
     ["$GPGSV,1,1,01,20,76,058,40\x00*42\r\n"], set(), set()),
    ("a sentence's name in another sentence's text is no sentence",
     ["$GPTXT,01,01,02,GPGSV,3,1,12,20,76,058,40*0F\r\n"], set(), set()),
    ("every message counts, though its set never ends (gp-320fw's first set)",
     ["$GPGSV,3,2,12,13,29,210,40,31,27,059,40,07,26,306,,04,20,308,40*75\r\n"],
     {("GPS", n) for n in (13, 31, 7, 4)}, set()),
    ("groups of four and a fifth field left over: malformed despite its checksum (gp-320fw)",
     ["$GPGSV,3,3,12,2,40,16,00,090,*72\r\n"], set(), set()),
    ("the signal ID after the last group names no satellite (telit-pls83-w)",
     ["$GPGSV,3,1,10,02,51,278,26,07,00,274,18,08,77,310,32,10,52,060,50,1*69\r\r\n"],
     {("GPS", n) for n in (2, 7, 8, 10)}, set()),
    ("GP numbers by range: GPS, SBAS 33-64, QZSS 193 and up",
     ["$GPGSV,1,1,03,05,40,083,46,46,17,308,41,193,05,042,28*7A\n"],
     {("GPS", 5), ("SBAS", 46), ("QZSS", 193)}, set()),
    ("GL numbers 1-32 are slots, shown as 65-96",
     ["$GLGSV,1,1,02,05,40,083,46,72,17,308,41*62\n"],
     {("GLONASS", 69), ("GLONASS", 72)}, set()),
    ("QZ numbers 1-10 shown as 193-202 (quectelLC79D)",
     ["$QZGSV,2,1,02,02,05,042,28*5F\r\n"], {("QZSS", 194)}, set()),
    ("GA numbers from 301 are Galileo 1 and up (jl-micro-jlt)",
     ["$GAGSV,2,1,08,301,26,315,40,304,9,225,37,307,12,45,33,318,23,75,41*53\r\n"],
     {("Galileo", n) for n in (1, 4, 7, 18)}, set()),
    ("GB numbers from 201 are BeiDou 1 and up",
     ["$GBGSV,1,1,01,207,40,083,46,1*7F\n"], {("BeiDou", 7)}, set()),
    ("SiRF's decimal 18th GSA field is no system ID: the talker decides (beidou-bd)",
     ["$GPGSA,A,3,25,32,14,12,,,,,,,,,2.1,1.1,1.8,1.2*39\r\n",
      "$BDGSA,A,3,02,03,04,,,,,,,,,,2.1,1.1,1.8,1.2*2D\r\n"],
     set(), {("GPS", 25), ("GPS", 32), ("GPS", 14), ("GPS", 12), ("BeiDou", 2), ("BeiDou", 3),
             ("BeiDou", 4)}),
    ("the system ID decides over the GN talker's ranges (ublox-neo-m9n)",
     ["$GNGSA,A,3,03,05,30,27,15,,,,,,,,0.99,0.54,0.83,3*0D\n"],
     set(), {("Galileo", n) for n in (3, 5, 30, 27, 15)}),
    ("GN without a system ID mixes systems by range (beidou-gb)",
     ["$GNGSA,A,3,08,24,201,,,,,,,,,,2.0,1.2,1.6*17\r\n"],
     set(), {("GPS", 8), ("GPS", 24), ("BeiDou", 1)}),
    ("$PQGSV and $PQGSA carry BeiDou by their last field (quectel-eg25-g-2)",
     ["$PQGSV,4,4,14,23,09,350,,24,04,248,,0,4*6C\r\n",
      "$PQGSA,A,3,12,,,,,,,,,,,,1.2,0.9,0.9,4*3C\r\n"],
     {("BeiDou", 23), ("BeiDou", 24)}, {("BeiDou", 12)}),
    ("$PQGSV and $PQGSA: QZSS by its system ID, and by its own numbers under any ID",
     ["$PQGSV,1,1,02,193,40,083,46,02,17,308,41,0,4*55\r\n",
      "$PQGSA,A,3,193,02,,,,,,,,,,,1.2,0.9,0.9,5*07\r\n"],
     {("QZSS", 193), ("BeiDou", 2)}, {("QZSS", 193), ("QZSS", 194)}),
    ("sentences too short to hold their header name nothing",
     ["$GPGSV*55\r\n", "$PQGSV,1*5E\r\n"], set(), set()),
    ("used in a fix but in no GSV: used, not in view (geos-1m, fix mode 1)",
     ["$GPGSV,1,1,01,75,16,224,*49\r\n",
      "$GPGSA,A,1,13,16,06,23,73,,,,,,,,9.9,9.9,9.9*36\r\n"],
     {("GLONASS", 75)}, {("GPS", 13), ("GPS", 16), ("GPS", 6), ("GPS", 23), ("GLONASS", 73)}),
]


class ReferenceDecoderTest(unittest.TestCase):
    def test_satellites_as_read_by_hand(self):
        for what, lines, in_view, used in CASES:
            with self.subTest(what):
                found = reference.decode_lines(lines)
                self.assertEqual(set(found["inView"]), in_view)
                self.assertEqual(set(found["used"]), used)

    def test_each_satellite_keeps_its_first_line(self):
        lines = ["$GLGSV,1,1,02,05,40,083,46,72,17,308,41*62\n",
                 "$GPGSV,1,1,03,05,40,083,46,46,17,308,41,193,05,042,28*7A\n",
                 "$GLGSV,1,1,02,05,40,083,46,72,17,308,41*62\n"]
        found = reference.decode_lines(lines)["inView"]
        self.assertEqual(found[("GLONASS", 72)], (1, lines[0].rstrip("\n")))
        self.assertEqual(found[("SBAS", 46)][0], 2)


# GLONASS 75 in view; GPS 6, 13, 16, 23 and GLONASS 73 used, in no GSV (geos-1m); GPS 23 in
# view in a line with a wrong checksum.
USED_NOT_IN_VIEW_LOG = ["$GPGSV,1,1,01,75,16,224,*49\r\n",
                        "$GPGSA,A,1,13,16,06,23,73,,,,,,,,9.9,9.9,9.9*36\r\n",
                        "$GPGSV,1,1,01,23,16,224,*00\r\n"]


def state(*satellites):
    return {"event": "epoch", "line": len(USED_NOT_IN_VIEW_LOG), "satellites": [
        dict(zip(("system", "prn", "used", "inView"), sat)) for sat in satellites]}


USED_ONLY = [(system, n, 1, False) for system, n in
             (("GPS", 6), ("GPS", 13), ("GPS", 16), ("GPS", 23), ("GLONASS", 73))]


class AgreementTest(unittest.TestCase):
    def agreement(self, states):
        """Exit code and output of the comparison of a replay that writes states."""
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "log.nmea")
            with open(log, "w", newline="") as out:
                out.writelines(USED_NOT_IN_VIEW_LOG)
            output = os.path.join(folder, "states.jsonl")
            with open(output, "w") as out:
                out.writelines(json.dumps(s) + "\n" for s in states)
            replay = os.path.join(folder, "replay")
            with open(replay, "w") as out:
                out.write(f"#!/bin/sh\ncat '{output}'\n")
            os.chmod(replay, 0o755)
            result = subprocess.run(
                [sys.executable, os.path.join(TOOLS, "corpus-agreement.py"), replay, log],
                capture_output=True, text=True)
            return result.returncode, result.stdout

    def test_used_out_of_view_agrees_only_as_used(self):
        code, out = self.agreement([state(("GLONASS", 75, 0, True), *USED_ONLY)])
        self.assertEqual(code, 0, out)
        self.assertIn("100.0%   100.0%", out)

    def test_each_difference_named_with_its_line(self):
        cases = [
            # Only the satellites in view listed, none marked used.
            ([state(("GLONASS", 75, 0))], "used, only the reference: GPS 6, line 2: $GPGSA"),
            # A used satellite counted in view too, in a later epoch only.
            ([state(("GLONASS", 75, 0), *USED_ONLY), state(("GLONASS", 75, 0), ("GPS", 13, 1))],
             "in view, only the program: GPS 13"),
            # A satellite the log names only as used, shown in view.
            ([state(("GLONASS", 75, 0, True), ("GLONASS", 73, 1, True), *USED_ONLY[:4])],
             "in view, only the program: GLONASS 73, no line of the log names it"),
            # In view from a line the reference drops, shown with it.
            ([state(("GLONASS", 75, 0), ("GPS", 23, 1), *USED_ONLY[:3], USED_ONLY[4])],
             "in view, only the program: GPS 23, line 3 (rejected): $GPGSV,1,1,01,23,16,224,*00"),
            # Used where no GSA lists it; the fix mode's 1 is no satellite.
            ([state(("GLONASS", 75, 0), *USED_ONLY, ("GPS", 1, 1, False))],
             "used, only the program: GPS 1, no line of the log names it"),
        ]
        for states, difference in cases:
            with self.subTest(difference):
                code, out = self.agreement(states)
                self.assertEqual(code, 1, out)
                self.assertIn(difference, out)


def sentence(body):
    """A made-up sentence with its checksum."""
    total = 0
    for c in body:
        total ^= ord(c)
    return "$%s*%02X\r\n" % (body, total)


class EpochRules(unittest.TestCase):
    """The epochs, fixes and positions the figures agreement counts, on lines that show each
    rule."""

    def test_epochs_of_the_sentences_own(self):
        rmc = "GPRMC,%s,%s,4215.07755,N,07030.5678,W,0.1,,131226,,,A"
        gga = "GPGGA,%s,4215.07755,N,07030.5678,W,%s,08,0.9,%s,M,,M,,"
        gns = "GNGNS,%s,4215.07755,N,07030.5678,W,%s,08,0.9,12.0,,,"
        at = (42 + 15.07755 / 60, -(70 + 30.5678 / 60))
        cases = [
            ("a leading zero of the minutes' fraction is kept",
             [rmc % ("120000.00", "A")], [(True, at, None)]),
            ("GGA alone: a fix with its altitude, no RMC needed",
             [gga % ("120000.00", 1, "500.5")], [(True, at, 500.5)]),
            ("GNS alone: a mode letter other than N is a fix", [gns % ("120000.00", "NA")],
             [(True, at, 12.0)]),
            ("GNS with N alone, RMC V, GGA 0: no fix, no position",
             [gns % ("120000.00", "NN"), rmc % ("120000.00", "V"), gga % ("120000.00", 0, "")],
             [(False, None, 12.0)]),
            ("a new time starts an epoch; one without RMC keeps no earlier position",
             [rmc % ("120000.00", "A"), gga % ("120000.10", 0, "")],
             [(True, at, None), (False, None, None)]),
            ("a ZDA alone is an epoch, no fix", [sentence("GPZDA,120000.00,13,12,2026,00,00")],
             [(False, None, None)]),
        ]
        for name, lines, expected in cases:
            with self.subTest(name):
                epochs = reference.decode_epochs(
                    [line if line.startswith("$") else sentence(line) for line in lines])
                self.assertEqual([(e["fix"], e["position"], e["altitude"]) for e in epochs],
                                 expected)

    def test_figures_around_the_mean(self):
        # Fixes 0.001 degree of latitude apart on the equator lie 110.574 m apart (WGS 84).
        epochs = [{"fix": True, "position": (0.001 * i, 0.0), "altitude": None}
                  for i in range(3)] + [{"fix": False, "position": None, "altitude": None}]
        figures = reference.position_figures(epochs)
        self.assertEqual(figures["fixes"], 3)
        self.assertAlmostEqual(figures["latitude"], 0.001)
        # Distances 0, 110.574 and 110.574 m: the median, the 95th percentile linear between
        # ranks, twice the root mean square.
        self.assertAlmostEqual(figures["cep50"], 110.574, places=2)
        self.assertAlmostEqual(figures["cep95"], 110.574, places=2)
        self.assertAlmostEqual(figures["drms2"], 2 * 110.574 * (2 / 3) ** 0.5, places=2)
        self.assertEqual(reference.percentile([1, 2, 3, 4], 0.5), 2.5)
        self.assertAlmostEqual(reference.percentile([0, 10], 0.95), 9.5)
        self.assertIsNone(reference.position_figures(epochs[3:]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"])
