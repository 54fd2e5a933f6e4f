# Thin front of the CMake build. `make run` and `make test` work on a fresh
# Debian 12 machine as root: they install what is missing first.
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
JOBS       := $(shell nproc)

.PHONY: deps build build-asan build-fuzz run test bench clean format

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHAKGEUP_SANITIZE=ON \
	  -DHAKGEUP_SHELL=OFF -DHAKGEUP_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAKGEUP_FUZZ=ON \
	  -DHAKGEUP_SHELL=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Starts the desktop program in a working folder of its own; without a display
# it runs on a virtual one, and the page is at http://127.0.0.1:7297/.
run: build
	mkdir -p $(BUILD)/workdir
	cd $(BUILD)/workdir && if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ../hakgeup; \
	  else echo "화면이 없어 가상 화면에서 실행합니다: http://127.0.0.1:7297/"; xvfb-run -a ../hakgeup; fi

test: build build-asan build-fuzz
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(ASAN_BUILD) --output-on-failure
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure

bench: build
	tools/run-benchmarks.sh $(BUILD)

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
