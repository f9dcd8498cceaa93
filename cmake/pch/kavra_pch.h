// Precompiled headers: the Qt and JSON headers that nearly every file includes.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtNetwork>
#include <QtWidgets>
#include <nlohmann/json.hpp>
