# The two entry points: `make run` builds Lumzo in Release and starts it; `make test` builds
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
JOBS ?= $(shell nproc)

.PHONY: run build test bench deps deps-test deps-deb deb clean format

deps:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test

deps-deb:
	scripts/install-deps.sh deb

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMZO_SANITIZE=OFF -DLUMZO_TESTS=OFF -DLUMZO_BENCH=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/bin/lumzo

test: deps-test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMZO_SANITIZE=ON -DLUMZO_TESTS=ON -DLUMZO_BENCH=OFF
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

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-bench
	rm -f lumzo_*.deb lumzo-dbgsym_*.deb lumzo_*.buildinfo lumzo_*.changes
