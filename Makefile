# Quick start: `make run` starts the program, `make test` runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: all deps configure build test run bench kill-probe restart-probe load-probe night-probe clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/src/orvan4

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# A killed terminal must never damage committed data: 100 kills of the visit loop, 0 damaged.
kill-probe: build
	cmake --build $(BUILD) -j $(JOBS) --target kill_probe
	$(BUILD)/bench/kill_probe --kills 100

# The server stopped for 30 s in the middle of a night: no sale lost or recorded twice.
restart-probe: build
	cmake --build $(BUILD) -j $(JOBS) --target restart_probe
	$(BUILD)/bench/restart_probe

# Ten terminals on one server settle 2,000 visits on 40 shared tables: nothing lost or twice,
# every refusal in the system's words (a private server on loopback, at most five minutes).
load-probe: configure
	cmake --build $(BUILD) -j $(JOBS) --target load_probe
	$(BUILD)/bench/load_probe --terminals 10 --tables 40 --visits 2000 --seconds 300

# A long night on the floor's screens (a visit every few clock minutes): the program's memory,
# handles and threads at the night's start and end stay flat.
night-probe: configure
	cmake --build $(BUILD) -j $(JOBS) --target night_probe
	$(BUILD)/bench/night_probe --visits 60

clean:
	rm -rf $(BUILD)
