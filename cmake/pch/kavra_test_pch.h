#pragma once
#include "kavra_pch.h"
#include <QtTest>
