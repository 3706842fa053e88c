# The two set-up commands: `make run` and `make test`. Everything they need is installed
# by scripts/setup.sh.
JOBS    ?= $(shell nproc)
BUILD   ?= build
CMAKE   ?= cmake
# Configures build folder $(1) with extra cache settings $(2) (the build type first, so a
# later -DCMAKE_BUILD_TYPE in $(2) wins).
configure = $(CMAKE) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) -S . -B $(1) >/dev/null
PLUGIN_DIR := $(HOME)/.clap
LV2_DIR    := $(HOME)/.lv2

.PHONY: setup build run install test-hosts snapshots test test-normal test-asan test-tsan test-fuzz bench clean

setup:
	@scripts/setup.sh

build: setup
	@$(call configure,$(BUILD))
	@$(CMAKE) --build $(BUILD) -j$(JOBS)

# `make run` installs an optimised module of its own build folder, without its debug
# information (a tenth of the size); that stays beside the build, linked by
# .gnu_debuglink, for developers' debuggers.
RELEASE  := $(BUILD)-release
DEMO_DIR := $(RELEASE)/demo

# Builds targets $(1) of the release folder quietly: its log is kept beside the build and
# printed only when the build fails.
release_build = $(CMAKE) --build $(RELEASE) -j$(JOBS) --target $(1) -- --no-print-directory >$(RELEASE)/build.log 2>&1 \
	|| { cat $(RELEASE)/build.log; exit 1; }

run: setup
	@$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-g -DCMAKE_CXX_FLAGS=-g)
	@$(call release_build,Ostrel Ostrel_lv2 orvane-host)
	@objcopy --only-keep-debug $(RELEASE)/Ostrel.clap $(RELEASE)/Ostrel.clap.debug
	@objcopy --strip-all --add-gnu-debuglink=$(RELEASE)/Ostrel.clap.debug $(RELEASE)/Ostrel.clap $(RELEASE)/Ostrel.stripped.clap
	@install -D -m 644 $(RELEASE)/Ostrel.stripped.clap $(PLUGIN_DIR)/Ostrel.clap
	@echo "Installed $(PLUGIN_DIR)/Ostrel.clap ($$(du -k $(PLUGIN_DIR)/Ostrel.clap | cut -f1) KiB; debug information in $(abspath $(RELEASE))/Ostrel.clap.debug)"
	@rm -rf $(LV2_DIR)/Ostrel.lv2 && mkdir -p $(LV2_DIR)/Ostrel.lv2
	@install -m 644 $(RELEASE)/Ostrel.lv2/*.ttl $(LV2_DIR)/Ostrel.lv2/
	@for so in Ostrel Ostrel_ui; do objcopy --strip-all $(RELEASE)/Ostrel.lv2/$$so.so $(LV2_DIR)/Ostrel.lv2/$$so.so; done
	@echo "Installed $(LV2_DIR)/Ostrel.lv2 ($$(du -sk $(LV2_DIR)/Ostrel.lv2 | cut -f1) KiB) for LV2 hosts"
	@$(RELEASE)/orvane-host info $(PLUGIN_DIR)/Ostrel.clap
	@mkdir -p $(DEMO_DIR)
	@$(RELEASE)/orvane-host demo-signal $(DEMO_DIR)/dry.wav
	@$(RELEASE)/orvane-host render $(PLUGIN_DIR)/Ostrel.clap $(DEMO_DIR)/dry.wav $(DEMO_DIR)/crushed.wav \
		--set "Bit Depth=3" --set Smoothing=20 --automate "Mix=0@0,100@1" >/dev/null
	@echo "Rendered the demo: $(abspath $(DEMO_DIR))/dry.wav -> $(abspath $(DEMO_DIR))/crushed.wav"

# `make install`: the plug-ins where hosts look and orvane-host with its man page. As root
# below PREFIX (/usr/local unless given); as any other user into ~/.clap and ~/.lv2, with
# orvane-host in ~/.local/bin.
ifeq ($(shell id -u),0)
PREFIX      ?= /usr/local
INSTALL_DIRS = -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DOSTREL_CLAP_INSTALL_DIR=lib/clap -DOSTREL_LV2_INSTALL_DIR=lib/lv2
else
PREFIX      ?= $(HOME)/.local
INSTALL_DIRS = -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DOSTREL_CLAP_INSTALL_DIR=$(HOME)/.clap -DOSTREL_LV2_INSTALL_DIR=$(HOME)/.lv2
endif

install: setup
	@$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-g -DCMAKE_CXX_FLAGS=-g $(INSTALL_DIRS))
	@$(call release_build,install-plugins)
	@$(CMAKE) --install $(RELEASE) --strip | sed -n 's/^-- \(Installing\|Up-to-date\): /Installed /p'

# The plug-ins in real hosts: jalv and Ardour 7 (ardour7-lua), then the Debian package built
# from clean clones, installed and loaded from the system's folders (needs root or sudo).
# Installs the hosts it needs; not part of `make test`.
test-hosts: setup
	@scripts/test-hosts.sh

# The editor's faceplate at every zoom step, drawn without a host, for looking at by eye.
snapshots: setup
	@$(call configure,$(BUILD))
	@$(CMAKE) --build $(BUILD) -j$(JOBS) --target ostrel-snapshot
	@$(BUILD)/ostrel-snapshot $(BUILD)/snapshots

# Runs the suite of build folder $(1): tests that need no display as they are, then those
# labelled `display` under a virtual X server, large enough for the editor at zoom 2 (pixels
# off the screen cannot be read back), kept up between the tests' connections.
# Each run keeps its whole log in $(1)/ctest-<part>.log and prints only what failed, with
# its output, and the totals.
# The display tests drive real pointers and wait for real frames: a few at a time keep their
# waits far from their limits however many cores the build had.
XVFB := xvfb-run -a -s "-screen 0 2800x1000x24 -noreset"
DISPLAY_JOBS ?= $(shell n=$(JOBS); echo $$(( n < 4 ? n : 4 )))
ctest_quiet = $(2) ctest --output-on-failure -j$(5) $(3) >ctest-$(4).log 2>&1; status=$$?; \
	grep -vE '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +\#[0-9]+: .* Passed)' ctest-$(4).log; test $$status -eq 0
ctest_all = cd $(1) && { $(call ctest_quiet,$(1),$(2),-LE display,plain,$(JOBS)); } && \
	{ $(call ctest_quiet,$(1),$(2) $(XVFB),-L display --no-tests=ignore,display,$(DISPLAY_JOBS)); }

# A normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build, each running
# the whole suite (X11 tests under Xvfb), the lock-free bridge under ThreadSanitizer, and a
# short run of every fuzz target from its committed seeds.
test: setup
	@$(MAKE) --no-print-directory test-normal test-asan test-tsan test-fuzz

test-normal:
	@$(call configure,$(BUILD))
	@$(CMAKE) --build $(BUILD) -j$(JOBS)
	@$(call ctest_all,$(BUILD))

test-asan:
	@$(call configure,$(BUILD)-asan,-DOSTREL_SANITIZE=ON)
	@$(CMAKE) --build $(BUILD)-asan -j$(JOBS)
	@$(call ctest_all,$(BUILD)-asan,ASAN_OPTIONS=detect_leaks=1)

test-tsan:
	@$(call configure,$(BUILD)-tsan,-DOSTREL_TSAN=ON)
	@$(CMAKE) --build $(BUILD)-tsan -j$(JOBS) --target test_bridge
	@TSAN_OPTIONS=halt_on_error=1 $(BUILD)-tsan/tests/test_bridge --gtest_brief=1

test-fuzz:
	@CC=clang-19 CXX=clang++-19 $(call configure,$(BUILD)-fuzz,-DOSTREL_FUZZ=ON)
	@$(CMAKE) --build $(BUILD)-fuzz -j$(JOBS)
	@cd $(BUILD)-fuzz && { $(call ctest_quiet,$(BUILD)-fuzz,,,fuzz,$(JOBS)); }

bench: setup
	@$(call configure,$(BUILD)-bench,-DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON)
	@$(CMAKE) --build $(BUILD)-bench -j$(JOBS) --target ostrel_bench
	@$(BUILD)-bench/bench/ostrel_bench

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-fuzz $(BUILD)-bench $(BUILD)-release
