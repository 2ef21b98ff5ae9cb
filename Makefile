# The two commands: `make run` and `make test`. Both install what is missing first.
JOBS      ?= $(shell nproc)
SANITIZE  ?= 1
RUN_DIR   ?= build/release
TEST_DIR  ?= build/test
BENCH_DIR ?= build/bench
FUZZ_DIR  ?= build/fuzz
TSAN_DIR  ?= build/tsan
PLAIN_DIR ?= build/plain
FUZZ_SECONDS ?= 30
FIELD_SECONDS ?= 60
# One simulated NTSC overlay board, shown in the monitor window.
RUN_BOARDS ?= trimova:ntsc

.PHONY: all deps run build test unsanitized tsan bench fuzz clean format

all: build

deps:
	@scripts/install-deps.sh

$(RUN_DIR)/build.ninja: | deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS)

run: build
	TOVIK_BOARDS=$(RUN_BOARDS) TOVIK_MONITOR=1 $(RUN_DIR)/app/MiravelltoneTovik

# The tests run in parallel, except those labelled `realtime` (they watch a simulated board's
# field clock in real time): those run one at a time once the others are done. Then those that
# a sanitizer build skips run in a build without sanitizers (`make unsanitized`). Every set
# always runs; a test that fails once fails the run.
test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_SANITIZE=$(SANITIZE)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) || exit 1; status=0; \
	    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600 \
	        --label-exclude realtime || status=1; \
	    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 \
	        --label-regex realtime || status=1; \
	    $(MAKE) --no-print-directory -C $(CURDIR) unsanitized || status=1; \
	    exit $$status

# The tests labelled `unsanitized` (they limit a process's address space, which the sanitizers
# do not allow), in a build without the sanitizers: only their test programs are built.
unsanitized: deps
	cmake -S . -B $(PLAIN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_SANITIZE=OFF \
	    -DTOVIK_BUILD_APP=OFF
	cmake --build $(PLAIN_DIR) -j $(JOBS) --target tests_unsanitized
	cd $(PLAIN_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600 --no-tests=error \
	    --label-regex unsanitized

# The tests of code shared between threads, under ThreadSanitizer: the thread tests of the
# platform, the renderer and the playout engine, then the program's on-air path, its GUI thread
# beside the run thread (the on-air bar's tests, and an operator's whole job on a simulated
# board). The first report fails the run; only Qt's own are suppressed (see the file).
TSAN_RUN = TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan_suppressions.txt halt_on_error=1 \
    exitcode=66" QT_QPA_PLATFORM=offscreen
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_TSAN=ON \
	    -DTOVIK_SANITIZE=OFF -DTOVIK_BUILD_APP=ON
	cmake --build $(TSAN_DIR) -j $(JOBS) --target tests_platform tests_render tests_playout \
	    tests_app tests_integration
	$(TSAN_RUN) $(TSAN_DIR)/tests/tests_platform --gtest_filter='*Thread*'
	$(TSAN_RUN) $(TSAN_DIR)/tests/tests_render --gtest_filter='*Thread*'
	$(TSAN_RUN) $(TSAN_DIR)/tests/tests_playout --gtest_filter='*Thread*'
	$(TSAN_RUN) $(TSAN_DIR)/tests/tests_app --gtest_filter='RunBarTest.*:PostedMessageTest.*'
	$(TSAN_RUN) $(TSAN_DIR)/tests/tests_integration --gtest_filter='OperatorJob.*'

# FIELD_SECONDS: how long each feed of the field benchmark plays (60 s by default).
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS) --target tovik_bench tovik_bench_app tovik_field_bench
	$(BENCH_DIR)/bench/tovik_bench $(BENCH_ARGS)
	$(BENCH_DIR)/bench/tovik_bench_app $(BENCH_ARGS)
	$(BENCH_DIR)/bench/tovik_field_bench $(FIELD_SECONDS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTOVIK_FUZZ=ON -DTOVIK_BUILD_APP=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all
	scripts/run-fuzzers.sh $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
