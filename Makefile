# The two set-up commands: `make run` and `make test`. Everything they need is installed
# by scripts/setup.sh.
JOBS    ?= $(shell nproc)
BUILD   ?= build
CMAKE   := cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
PLUGIN_DIR := $(HOME)/.clap

.PHONY: setup build run test test-normal test-asan test-tsan bench clean

setup:
	@scripts/setup.sh

build: setup
	@$(CMAKE) -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@install -D -m 644 $(BUILD)/Ostrel.clap $(PLUGIN_DIR)/Ostrel.clap
	@echo "Installed $(PLUGIN_DIR)/Ostrel.clap"
	@$(BUILD)/orvane-host info $(PLUGIN_DIR)/Ostrel.clap

# A normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build, each running
# the whole suite (X11 tests under Xvfb), then the lock-free bridge under ThreadSanitizer.
test: setup
	@$(MAKE) --no-print-directory test-normal test-asan test-tsan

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

bench: setup
	@cmake -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON -S . -B build-bench >/dev/null
	@cmake --build build-bench -j$(JOBS) --target ostrel_bench
	@build-bench/bench/ostrel_bench

clean:
	rm -rf build build-asan build-tsan build-bench
