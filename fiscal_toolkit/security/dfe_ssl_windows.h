#pragma once
// Back-ends that rest on the Windows certificate store, CAPICOM, MSXML, WinHTTP, WinINet and
// the SOAP transport, all on the platform stand-in under fiscal_toolkit/winapi.
#include "fiscal_toolkit/security/dfe_capicom.h"
#include "fiscal_toolkit/security/dfe_msxml.h"
#include "fiscal_toolkit/security/dfe_soap_transport.h"
#include "fiscal_toolkit/security/dfe_winhttp.h"
#include "fiscal_toolkit/security/dfe_wincrypt.h"
