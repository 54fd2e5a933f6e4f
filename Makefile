# Thin front of the CMake build. `make run` and `make test` work on a fresh
# Debian 12 machine as root: they install what is missing first.
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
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

.PHONY: deps build build-asan build-fuzz run check test bench clean format format-check

deps:
	@tools/install-deps.sh

build: deps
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

# Everything CI runs: every test of the release, sanitizer and fuzz trees.
test: format-check build build-asan build-fuzz
	$(CTEST) --test-dir $(BUILD)
	$(CTEST) --test-dir $(ASAN_BUILD)
	$(CTEST) --test-dir $(FUZZ_BUILD)

bench: build
	tools/run-benchmarks.sh $(BUILD)

format:
	$(CXX_SOURCES) | xargs clang-format -i

format-check: deps
	$(CXX_SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
