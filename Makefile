# The two set-up commands: `make run` and `make test`. Everything they need is installed
# by scripts/setup.sh.
JOBS    ?= $(shell nproc)
BUILD   ?= build
CMAKE   := cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
PLUGIN_DIR := $(HOME)/.clap

.PHONY: setup build run test test-normal test-asan test-tsan test-fuzz bench clean

setup:
	@scripts/setup.sh

build: setup
	@$(CMAKE) -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

DEMO_DIR := $(BUILD)/demo

run: build
	@install -D -m 644 $(BUILD)/Ostrel.clap $(PLUGIN_DIR)/Ostrel.clap
	@echo "Installed $(PLUGIN_DIR)/Ostrel.clap"
	@$(BUILD)/orvane-host info $(PLUGIN_DIR)/Ostrel.clap
	@mkdir -p $(DEMO_DIR)
	@$(BUILD)/orvane-host demo-signal $(DEMO_DIR)/dry.wav
	@$(BUILD)/orvane-host render $(PLUGIN_DIR)/Ostrel.clap $(DEMO_DIR)/dry.wav $(DEMO_DIR)/crushed.wav \
		--set "Bit Depth=3" --set Smoothing=20 --automate "Mix=0@0,100@1" >/dev/null
	@echo "Rendered the demo: $(abspath $(DEMO_DIR))/dry.wav -> $(abspath $(DEMO_DIR))/crushed.wav"

# A normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build, each running
# the whole suite (X11 tests under Xvfb), the lock-free bridge under ThreadSanitizer, and a
# short run of every fuzz target from its committed seeds.
test: setup
	@$(MAKE) --no-print-directory test-normal test-asan test-tsan test-fuzz

test-normal:
	@$(CMAKE) -S . -B build >/dev/null
	@cmake --build build -j$(JOBS)
	@cd build && xvfb-run -a ctest --output-on-failure -j$(JOBS)

test-asan:
	@$(CMAKE) -DOSTREL_SANITIZE=ON -S . -B build-asan >/dev/null
	@cmake --build build-asan -j$(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 xvfb-run -a ctest --output-on-failure -j$(JOBS)

test-tsan:
	@$(CMAKE) -DOSTREL_TSAN=ON -S . -B build-tsan >/dev/null
	@cmake --build build-tsan -j$(JOBS) --target test_bridge
	@TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_bridge --gtest_brief=1

test-fuzz:
	@CC=clang-19 CXX=clang++-19 cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZ=ON -S . -B build-fuzz >/dev/null
	@cmake --build build-fuzz -j$(JOBS)
	@cd build-fuzz && ctest --output-on-failure -j$(JOBS)

bench: setup
	@cmake -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON -S . -B build-bench >/dev/null
	@cmake --build build-bench -j$(JOBS) --target ostrel_bench
	@build-bench/bench/ostrel_bench

clean:
	rm -rf build build-asan build-tsan build-fuzz build-bench
