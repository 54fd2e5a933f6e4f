# Thin front of the CMake build. `make run` and `make test` work on a fresh
# Debian 12 machine as root: they install what is missing first.
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# The Windows programs, cross-built with mingw-w64: the libraries they need,
# built once from Debian's source packages, and the programs' own tree.
WINDOWS_BUILD := build-windows
WINDOWS_DEPS  := $(CURDIR)/$(WINDOWS_BUILD)/deps
WINDOWS_TREE  := $(WINDOWS_BUILD)/tree
DIST       := dist
VERSION    := $(shell grep -o 'project.hakgeup VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
JOBS       := $(shell nproc)

# The trees built here treat every compiler warning as an error, as CI does; a
# tree configured by hand only warns.
CONFIGURE := cmake -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# Every test runs in a network namespace of its own where one is allowed, so
# the tests of a tree run side by side.
CTEST     := ctest --output-on-failure -j $(JOBS)
# The process-level tests that make the whole run slow: browser, desktop
# window, faults, LibreOffice. `make check` leaves them to `make test`.
SLOW_TESTS := ^(browser|desktop|faults|libreoffice)$$
CXX_SOURCES = find src tests bench fuzz -name '*.cpp' -o -name '*.hpp'

.PHONY: deps deps-run deps-packages build build-asan build-fuzz windows deb run check test test-packages bench clean format format-check

# What each kind of work needs: running the program, making the packages, or
# every test (tools/install-deps.sh tells which packages are which).
deps-run:
	@tools/install-deps.sh run

deps-packages:
	@tools/install-deps.sh packages

deps:
	@tools/install-deps.sh test

build: deps-run
	$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	$(CONFIGURE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHAKGEUP_SANITIZE=ON \
	  -DHAKGEUP_SHELL=OFF -DHAKGEUP_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz: deps
	$(CONFIGURE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAKGEUP_FUZZ=ON \
	  -DHAKGEUP_SHELL=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# hakgeup.exe and hakgeup-server.exe for 64-bit Windows, and what a teacher
# installs: dist/hakgeup-windows.zip and dist/hakgeup-setup.exe.
windows: deps-packages
	tools/windows/build-deps.sh $(WINDOWS_DEPS)
	$(CONFIGURE) -S . -B $(WINDOWS_TREE) -DCMAKE_BUILD_TYPE=Release -DHAKGEUP_BENCH=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-toolchain.cmake -DHAKGEUP_WINDOWS_DEPS=$(WINDOWS_DEPS)
	cmake --build $(WINDOWS_TREE) -j $(JOBS)
	tools/windows/package.sh $(WINDOWS_TREE) $(DIST) $(VERSION)

# dist/hakgeup_<version>_amd64.deb for Debian and Ubuntu desktops.
deb: deps-packages build
	tools/deb/package.sh $(BUILD) $(DIST) $(VERSION)

# Starts the desktop program in a working folder of its own; without a display
# it runs on a virtual one, and a browser opens the page at
# http://127.0.0.1:7297/?token= followed by the token in build/workdir/hakgeup-token.
run: build
	mkdir -p $(BUILD)/workdir
	cd $(BUILD)/workdir && if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ../hakgeup; \
	  else echo "화면이 없어 가상 화면에서 실행합니다. 브라우저에서는 http://127.0.0.1:7297/?token= 뒤에 $(BUILD)/workdir/hakgeup-token 파일의 내용을 붙인 주소로 여세요."; \
	  xvfb-run -a ../hakgeup; fi

# The quick loop: the unit and HTTP tests of the release tree.
check: format-check build
	$(CTEST) --test-dir $(BUILD) -LE '$(SLOW_TESTS)'

# The Windows programs under wine (unit, HTTP, dialogs, desktop program,
# installer) and the .deb installed in a clean Debian 12; CTest's summary
# comes last.
define TEST_PACKAGES
	cd tests/deb && HAKGEUP_DIST=$(CURDIR)/$(DIST) HAKGEUP_CHROOT=$(CURDIR)/$(BUILD)/debian-chroot \
	  /usr/bin/python3 -m unittest -v test_deb_package
	$(CTEST) --test-dir $(WINDOWS_TREE)
endef

# Everything CI runs: every test of the release, sanitizer and fuzz trees,
# and of the packages.
test: format-check build build-asan build-fuzz windows deb
	$(CTEST) --test-dir $(BUILD)
	$(CTEST) --test-dir $(ASAN_BUILD)
	$(CTEST) --test-dir $(FUZZ_BUILD)
	$(TEST_PACKAGES)

test-packages: windows deb
	$(TEST_PACKAGES)

bench: build
	tools/run-benchmarks.sh $(BUILD)

format:
	$(CXX_SOURCES) | xargs clang-format -i

format-check: deps
	$(CXX_SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(DIST)
