#!/bin/sh
echo "Hello from a Talmora package."
