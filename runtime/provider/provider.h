#pragma once

// The state-management layer: include this one header.
#include "runtime/async_value.h"
#include "runtime/provider/notifiers.h"
#include "runtime/provider/provider_container.h"
#include "runtime/provider/providers.h"
#include "runtime/provider/ref.h"
#include "runtime/provider/ref_impl.h"
#include "runtime/value_stream.h"
