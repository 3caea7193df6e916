#pragma once
// The month's EFD made through the generation behind the screen, block by block as its "complete"
// button presses them, for the tests that look at the whole file.
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_efd.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace efd_teste {

// Every block in order (block K too when asked), then the file at once or, in the concurrent mode,
// block 9; the file written in `pasta` under `arquivo`, as read back. The errors go where the
// caller's OnError sends them.
inline QByteArray GerarMes(TGeracaoEFD& g, const QString& pasta, const QString& arquivo, int ano, int mes,
                           bool blocoK = false)
{
    g.VorqSPEDFiscal().SetPath(pasta);
    g.VorqSPEDFiscal().SetArquivo(arquivo);
    g.AtualizaPeriodo(ano, mes);
    g.Bloco0();
    EXPECT_TRUE(g.BlocoC());
    g.BlocoD();
    g.BlocoE();
    g.BlocoG();
    g.BlocoH();
    if (blocoK)
        g.BlocoK();
    g.Bloco1();
    if (g.Concomitante)
        g.Bloco9();
    else
        g.GerarTXT();
    QFile f(QDir(pasta).filePath(arquivo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace efd_teste
