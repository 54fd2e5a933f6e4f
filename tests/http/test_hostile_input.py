"""Inputs small on the wire that would be huge once unfolded, failures whose
text comes from a library, and hostile state files: each is refused or skipped
with a Korean message, the service keeps a bounded peak memory (VmHWM, read
from /proc) and answers afterwards."""

import io
import json
import resource
import zipfile

from endpoint_fixtures import (student, workdir_files, write_assignment_cache, write_roster_cache,
                               write_state_file)
from harness import ServerTestCase, make_zenity_stub
from service_support import STATE_FILES

ROSTER = [student(1, 1, "김철수"), student(1, 2, "이영희", "여"), student(2, 1, "박민수")]
NOT_PLAIN = ("학생 항목의 값은 글자, 숫자, 참/거짓, null 가운데 하나여야 합니다. "
             "목록이나 객체는 넣을 수 없습니다.")
GIB = 1 << 30
MIB = 1 << 20


def peak_memory(server):
    """The server's peak resident memory in bytes."""
    with open(f"/proc/{server.process.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("VmHWM missing")


def address_space(server):
    with open(f"/proc/{server.process.pid}/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("VmSize missing")


def limit_address_space(server, limit):
    """Sets the server's soft limit of address space; the hard one stays, so
    that the limit can be lifted again."""
    _, hard = resource.prlimit(server.process.pid, resource.RLIMIT_AS)
    resource.prlimit(server.process.pid, resource.RLIMIT_AS, (limit, hard))


MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE_RELS = "http://schemas.openxmlformats.org/package/2006/relationships"


def workbook_bytes(sheet_data, shared_strings):
    """A one-sheet roster workbook written part by part: producers never
    write files like these."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", f'<Relationships xmlns="{PACKAGE_RELS}"><Relationship Id="rId1" '
                   f'Type="{REL_NS}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN_NS}" xmlns:r="{REL_NS}"><sheets>'
                   '<sheet name="성적기초자료" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PACKAGE_RELS}">'
                   f'<Relationship Id="rId1" Type="{REL_NS}/worksheet" '
                   'Target="worksheets/sheet1.xml"/>'
                   f'<Relationship Id="rId2" Type="{REL_NS}/sharedStrings" '
                   'Target="sharedStrings.xml"/></Relationships>')
        z.writestr("xl/sharedStrings.xml", f'<sst xmlns="{MAIN_NS}">{shared_strings}</sst>')
        z.writestr("xl/worksheets/sheet1.xml",
                   f'<worksheet xmlns="{MAIN_NS}"><sheetData>{sheet_data}</sheetData></worksheet>')
    return out.getvalue()


def roster_of_one_name(rows, name):
    """A header "이름" and `rows` students who all bear the shared string `name`."""
    sheet = ('<row r="1"><c t="s"><v>0</v></c></row>'
             + '<row><c t="s"><v>1</v></c></row>' * rows)
    return workbook_bytes(sheet, f"<si><t>이름</t></si><si><t>{name}</t></si>")


class UnfoldingInputTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, ROSTER)
        write_state_file(workdir, "sep_config.json", [{"그룹": 1, "반": 1, "번호": 1, "이름": "김철수"}])

    def test_a_group_entry_with_a_nested_value_is_refused_and_nothing_changes(self):
        # 400 arrays deep around 200,000 zeros: 1.2 MB sent, 160 MB once indented in a state file.
        nested = "[" * 400 + ",".join("0" * 200_000) + "]" * 400
        entry = '{"그룹": 1, "반": 1, "번호": 2, "이름": "이영희", "메모": %s}' % nested
        before_files, before_peak = workdir_files(self.server), peak_memory(self.server)
        for path, body in (("/api/sep_data", f"[{entry}]"), ("/api/join_data", f"[{entry}]"),
                           ("/api/sep_data/add", entry), ("/api/join_data/add", entry),
                           ("/api/sep_data/add", '{"그룹": 1, "이름": "이영희", "반": {"값": 1}}')):
            with self.subTest(path=path):
                reply = self.server.post(path, body.encode(), content_type="application/json")
                self.assertEqual(reply.json, {"ok": False, "msg": NOT_PLAIN})
        self.assertEqual(workdir_files(self.server), before_files)
        state = self.server.get("/api/init").json
        self.assertEqual((len(state["sep_data"]), state["join_data"]), (1, []))
        self.assertLess(peak_memory(self.server) - before_peak, 100 * MIB)

    def test_a_shared_string_bomb_is_refused_as_too_large_within_bounded_memory(self):
        # 200,000 names that are one shared string of 32,000 characters: a
        # file of half a megabyte, 6.4 GB of text once every row holds its own copy.
        path = self.server.workdir.parent / f"{self.server.workdir.name}-명단.xlsx"
        path.write_bytes(roster_of_one_name(200_000, "a" * 32_000))
        self.addCleanup(path.unlink)
        make_zenity_stub(self.bin_dir, f"{path}\n")
        limit_address_space(self.server, 4 * GIB)  # a regression fails here, not on the machine
        reply = self.server.post("/api/load_excel", b"")
        self.assertEqual(reply.json, {"ok": False, "msg": (
            "엑셀 파일이 너무 커서 읽을 수 없습니다(셀에 담긴 글자가 모두 합해 64MB를 넘습니다): "
            f"{path}. 학생 명단만 새 통합 문서에 옮겨 저장한 뒤 열어 주세요.")})
        self.assertLessEqual(peak_memory(self.server), 1.5 * GIB)
        state = self.server.get("/api/init")
        self.assertEqual((state.status, state.json["student_list"]), (200, ROSTER))

    def test_exhausted_memory_is_told_in_korean_and_the_detail_goes_to_stderr(self):
        # 2,000 names of 32,000 characters: within the reader's limits, but
        # more than the address space left to the server.
        path = self.server.workdir.parent / f"{self.server.workdir.name}-명단.xlsx"
        path.write_bytes(roster_of_one_name(2_000, "a" * 32_000))
        self.addCleanup(path.unlink)
        make_zenity_stub(self.bin_dir, f"{path}\n")
        self.server.get("/api/init")
        limit_address_space(self.server, address_space(self.server) + 32 * MIB)
        reply = self.server.post("/api/load_excel", b"")
        limit_address_space(self.server, resource.RLIM_INFINITY)
        self.assertEqual(reply.json, {"ok": False, "msg": (
            "메모리가 부족하여 작업을 마치지 못했습니다. 다른 프로그램을 닫은 뒤 다시 시도해 주세요.")})
        self.assertIn("api_load_excel: std::bad_alloc: std::bad_alloc", self.server.stderr())
        state = self.server.get("/api/init")
        self.assertEqual((state.status, state.json["student_list"]), (200, ROSTER))


def sparse_file(path, size):
    """A file of `size` bytes that takes no room on disk."""
    with open(path, "wb") as f:
        f.write(b"[")
        f.truncate(size)


class HostileStateFilesTest(ServerTestCase):
    """Each kind of hostile state file, loaded at a restart: the file is set
    aside like any unreadable one, and init answers."""

    def restart_with(self, **files):
        self.server.stop()
        for name in STATE_FILES:
            self.server.file(name).unlink(missing_ok=True)
        for name, write in files.items():
            write(self.server.file(f"{name}.json"))
        self.server.start()
        reply = self.server.get("/api/init")
        self.assertEqual(reply.status, 200)
        self.assertLess(peak_memory(self.server), 300 * MIB)
        return reply.json

    def test_each_kind_is_skipped_and_init_answers(self):
        nested = [{"그룹": 1, "이름": "김철수", "메모": [[[0] * 10]]}]
        classes = [[ROSTER[0]], [ROSTER[1], ROSTER[2]]]
        cases = {
            "nested group entry": dict(
                sep_config=lambda p: write_state_file(p.parent, p.name, nested),
                join_config=lambda p: write_state_file(p.parent, p.name, [{"반": {"값": 1}}])),
            "group file over the size cap": dict(
                sep_config=lambda p: sparse_file(p, GIB + 1),
                join_config=lambda p: sparse_file(p, 4 * GIB)),
            "student cache over the size cap": dict(student_cache=lambda p: sparse_file(p, 2 * GIB)),
            "assignment cache over the size cap": dict(
                assign_result_cache=lambda p: sparse_file(p, 2 * GIB)),
            "class count apart from the class lists": dict(
                assign_result_cache=lambda p: write_assignment_cache(
                    p.parent, classes, num_classes=10 ** 12)),
        }
        for kind, files in cases.items():
            with self.subTest(kind=kind):
                state = self.restart_with(**files)
                self.assertEqual((state["sep_data"], state["join_data"], state["student_list"],
                                  state["num_classes"], state["result"]), ([], [], [], 0, None))

        # A snapshot of another class count loads as it is, and undo brings it back.
        state = self.restart_with(
            assign_result_cache=lambda p: write_assignment_cache(
                p.parent, classes, history=[classes, [ROSTER]]))
        self.assertEqual((state["num_classes"], len(state["result"]["classes"])), (2, 2))
        undone = self.server.post("/api/undo", {}).json
        self.assertEqual((undone["remaining"], len(undone["result"]["classes"])), (1, 1))

        # The same assignment with its own class count loads; saving it writes
        # one sheet per class.
        state = self.restart_with(
            assign_result_cache=lambda p: write_assignment_cache(p.parent, classes,
                                                                 history=[classes]))
        self.assertEqual((state["num_classes"], len(state["result"]["classes"])), (2, 2))
        out = self.server.workdir / "결과.xlsx"
        make_zenity_stub(self.bin_dir, f"{out}\n")
        self.assertEqual(self.server.post("/api/save_excel", b"").json,
                         {"ok": True, "path": str(out)})
        with zipfile.ZipFile(out) as book:
            sheets = [n for n in book.namelist() if n.startswith("xl/worksheets/sheet")]
        self.assertEqual(len(sheets), 4)

    def test_a_failed_assignment_keeps_the_saved_assignment_loadable(self):
        write_roster_cache(self.server.workdir, ROSTER)
        self.server.get("/api/init")
        assigned = self.server.post("/api/assign", {"num_classes": 2}).json["result"]
        write_roster_cache(self.server.workdir, ROSTER + [student(3, 1, "최지우", score="많음")])
        self.server.get("/api/init")
        self.assertFalse(self.server.post("/api/assign", {"num_classes": 3}).json["ok"])
        self.assertTrue(self.server.post("/api/sep_data", []).json["ok"])  # saves the state
        cache = json.loads(self.server.read_file("assign_result_cache.json"))
        self.assertEqual((cache["num_classes"], len(cache["class_data"])), (2, 2))
        self.server.restart()
        state = self.server.get("/api/init").json
        self.assertEqual((state["num_classes"], state["result"]), (2, assigned))
