#pragma once
// The note the DANFE tests print: the model fixture with its access key, number 1234, series 1.
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_model/nfe.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

inline void PreencherNotaDANFE(TNFe& n, TdcCRT crt = crtRegimeNormal)
{
    PreencherNotaFixture(n, crt);
    n.Ide.cNF = 12345678;
    QString chave;
    vorq::GerarChaveAcesso(chave, n.Ide.cUF, n.Ide.cNF, n.Emit.CNPJCPF, n.Ide.dEmi, int(n.Ide.tpEmis), n.Ide.nNF,
                           n.Ide.serie, n.Ide.modelo);
    n.infNFe.ID = chave;
}
