# Thin front of CMake.
#   make test   install what the build needs (as root, when missing), build, run every test
#   make run    build and play the game in a window (headless with ARGS=--headless)
#   make bench  build and run the benchmarks
#   make art-check  check that the committed pictures, sounds and layouts match art/
#   make fuzz   build the libFuzzer targets with clang in $(FUZZ_BUILD) and run each for
#               FUZZ_TIME seconds (FUZZ_TIME=0: the seeds once); not part of make test
#   make fuzz-merge  minimise the seeds in tests/fuzz/corpus with what the runs found
#   make sanitize   build a second tree under AddressSanitizer and UndefinedBehaviorSanitizer
#                   and run every test binary once whole; any report fails
#   make tsan   the same under ThreadSanitizer in $(TSAN_BUILD); any data race fails
#   make format-check  list the sources that clang-format would change; any fails
#   make soak   SOAK_HOURS (8) hours of game time headless: memory, frame time, database,
#               error lines (tools/soak/soak.py); not part of make test
#   make crash-soak  CRASH_KILLS (100) SIGKILLs at random moments of a scripted session;
#               each next start must find the database intact and the progress kept
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SOAK_HOURS ?= 8
CRASH_KILLS ?= 100
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?= fuzz_master fuzz_room_items fuzz_ranking fuzz_server_time fuzz_layout \
  fuzz_plist fuzz_zip fuzz_json fuzz_base64 fuzz_talk fuzz_blend

# Debian packages needed to build, test and play.
PACKAGES = build-essential cmake pkg-config clang \
  libsqlcipher-dev sqlcipher libzip-dev zipcmp zipmerge ziptool picojson-dev \
  libcurl4-openssl-dev libcpp-httplib-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
  libsdl2-mixer-dev fonts-noto-cjk fontconfig libplist-dev libpugixml-dev libboost-dev \
  libstb-dev libbenchmark-dev libgtest-dev libgmock-dev zip graphviz \
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev liblitehtml-dev libgumbo-dev \
  clang-format

# The fuzz build: clang and its sanitizer and libFuzzer runtimes (only for make fuzz).
FUZZ_PACKAGES = clang libclang-rt-dev

# Tools of the art pipeline (only for art-check and for re-rendering the assets).
ART_PACKAGES = python3 librsvg2-bin imagemagick pngquant optipng sox libsox-fmt-mp3 ffmpeg

# Sanitizers: every report stops the program with an error (leaks included).
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
# SDL's dummy video driver: the offscreen one loads EGL, whose drivers leak on unload.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
TSAN_FLAGS = -fsanitize=thread -fno-omit-frame-pointer
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

.PHONY: all deps configure build test run bench art-check sanitize tsan fuzz fuzz-build fuzz-merge \
  format format-check clean soak crash-soak

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
	    | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing: $$missing"; \
	    if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	    $$SUDO apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

run: build
	$(BUILD)/bin/moravi $(ARGS)

bench: build
	$(BUILD)/bin/moravi-bench $(ARGS)

soak: build
	python3 tools/soak/soak.py --moravi $(BUILD)/bin/moravi --hours $(SOAK_HOURS) \
	    --work $(BUILD)/soak

crash-soak: build
	python3 tools/soak/crash_soak.py --moravi $(BUILD)/bin/moravi --kills $(CRASH_KILLS) \
	    --work $(BUILD)/crash-soak

art-check:
	@$(MAKE) --no-print-directory deps PACKAGES="$(ART_PACKAGES)"
	art/check.sh

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORAVI_FUZZ=ON -DMORAVI_BUILD_BENCH=OFF

fuzz-build: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	@$(MAKE) --no-print-directory $(FUZZ_BUILD)/CMakeCache.txt
	@# Configured again first: targets added since the tree was made are known to the build.
	cmake -S . -B $(FUZZ_BUILD) > /dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)

fuzz: fuzz-build
	FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_TARGETS)

fuzz-merge: fuzz-build
	tests/fuzz/run.sh --merge $(FUZZ_BUILD) $(FUZZ_TARGETS)

$(SANITIZE_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORAVI_BUILD_BENCH=OFF \
	    -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" $(CMAKE_FLAGS)

# Each test binary runs whole (not one test per process), so what one test leaves behind
# for the next is checked too: $(call run-test-binaries,NAME,BUILD_TREE,ENVIRONMENT).
define run-test-binaries
@failed=; for t in $(2)/bin/test_*; do \
    echo "== $$t"; \
    $(3) $$t --gtest_brief=1 || failed="$$failed $$(basename $$t)"; \
done; \
if [ -n "$$failed" ]; then echo "$(1): failed:$$failed"; exit 1; fi; \
echo "$(1): every test binary passed without a report"
endef

sanitize: deps $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(call run-test-binaries,sanitize,$(SANITIZE_BUILD),$(SANITIZE_ENV))

$(TSAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORAVI_BUILD_BENCH=OFF \
	    -DCMAKE_C_FLAGS="$(TSAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)" $(CMAKE_FLAGS)

tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	$(call run-test-binaries,tsan,$(TSAN_BUILD),$(TSAN_ENV))

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@off=$$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 20 -P $(JOBS) sh -c \
	    'for f; do clang-format --dry-run --Werror "$$f" >/dev/null 2>&1 || echo "$$f"; done' sh \
	    | sort); \
	if [ -n "$$off" ]; then echo "format-check: not formatted (make format fixes them):"; \
	    echo "$$off"; exit 1; fi; \
	echo "format-check: every source is formatted"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
