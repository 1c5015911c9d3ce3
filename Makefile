# The two entry points: `make run` builds Lumzo in Release and starts it; `make test` builds
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
JOBS ?= $(shell nproc)

# `make fuzz` runs every fuzz target at once for FUZZ_SECONDS (default 5 minutes).
FUZZ_SECONDS ?= 300

.PHONY: run build test bench fuzz deb deps deps-test deps-deb deps-fuzz clean format

deps:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test

deps-deb:
	scripts/install-deps.sh deb

deps-fuzz:
	scripts/install-deps.sh fuzz

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMZO_SANITIZE=OFF -DLUMZO_TESTS=OFF -DLUMZO_BENCH=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/bin/lumzo

test: deps-test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMZO_SANITIZE=ON -DLUMZO_WERROR=ON -DLUMZO_TESTS=ON -DLUMZO_BENCH=OFF
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps-test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLUMZO_SANITIZE=OFF -DLUMZO_TESTS=OFF -DLUMZO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target LumzoBench
	./build-bench/bin/LumzoBench

# The Debian package, built from this tree; dpkg-buildpackage leaves it in the parent folder,
# so it is moved here: `sudo apt-get install ./lumzo_*.deb` installs it.
deb: deps-deb
	DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" dpkg-buildpackage -us -uc -b
	mv ../lumzo_*.deb ../lumzo_*.buildinfo ../lumzo_*.changes .
	for f in ../lumzo-dbgsym_*.deb; do [ ! -e "$$f" ] || mv "$$f" .; done
	lintian --fail-on error lumzo_*.changes

fuzz: deps-fuzz
	cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLUMZO_FUZZ=ON -DLUMZO_SANITIZE=OFF -DLUMZO_TESTS=OFF -DLUMZO_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target lumzo-fuzzers
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-bench build-fuzz
	rm -f lumzo_*.deb lumzo-dbgsym_*.deb lumzo_*.buildinfo lumzo_*.changes
