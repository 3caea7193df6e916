// The month's file from the fiscal tables through the generation behind the screen: all at once
// and block by block, each passing the structural self-check.
#include "bloco0_fixture.h"
#include "escritor_verificacao.h"
#include "geracao_mes.h"

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_efd.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace geracao_efd_test {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GeracaoEfdTest : public SpedBloco0Test {
protected:
    // Every block button in order, then the file (all at once) or block 9 (concurrent).
    QByteArray gera(TGeracaoEFD& g, int ano, int mes, const QString& arquivo)
    {
        g.VorqSPEDFiscal().SetOnError([this](const QString& m) { erros << m; });
        return efd_teste::GerarMes(g, dir->path(), arquivo, ano, mes);
    }

    static int conta(const QStringList& linhas, const char* reg)
    {
        int n = 0;
        for (const QString& l : linhas)
            n += l.startsWith(QLatin1Char('|') + QLatin1String(reg) + QLatin1Char('|'));
        return n;
    }

    QStringList erros;
};

TEST_F(GeracaoEfdTest, MesVazioDaOArquivoMinimo)
{
    empresaCompleta();
    TGeracaoEFD g;
    const QByteArray arquivo = gera(g, 2026, 1, "vazio.txt");
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList l = efd_teste::LinhasEFD(arquivo);
    ASSERT_GE(l.size(), 4);
    EXPECT_TRUE(l[0].startsWith("|0000|011|0|01012026|31012026|Zelmora Ind. Ltda|"));
    EXPECT_EQ(l[1], "|0001|1|");
    EXPECT_EQ(l[2], "|0990|3|");
    EXPECT_EQ(l[3], "|C001|1|");
    EXPECT_EQ(conta(l, "0150") + conta(l, "0190") + conta(l, "0200") + conta(l, "C100"), 0);
    EXPECT_EQ(l.last(), QStringLiteral("|9999|%1|").arg(l.size()));
    EXPECT_TRUE(erros.filter("CHECAGEM INICIAL").isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(GeracaoEfdTest, MesComNotasDeUmaVezEEmLotesDaoOMesmoArquivo)
{
    mes();
    TGeracaoEFD g;
    const QByteArray deUmaVez = gera(g, 2026, 3, "de_uma_vez.txt");
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(deUmaVez), QStringList());
    const QStringList l = efd_teste::LinhasEFD(deUmaVez);
    EXPECT_EQ(l[1], "|0001|0|");
    EXPECT_EQ(conta(l, "0150"), 3);
    EXPECT_EQ(conta(l, "0190"), 4);
    EXPECT_EQ(conta(l, "0200"), 2);
    EXPECT_EQ(conta(l, "0220"), 1);
    EXPECT_EQ(conta(l, "C100"), 3);
    EXPECT_TRUE(l.contains("|9900|0220|1|"));
    // The records went with the file: a second file from the same writer starts empty.
    EXPECT_EQ(g.VorqSPEDFiscal().Bloco_0().Registro0001()->Registro0150().Count(), 0);

    for (qint64 lote : {1, 2, 1000}) {
        SCOPED_TRACE(lote);
        TGeracaoEFD c;
        c.Concomitante = true;
        c.BufferNotas = lote;
        c.BufferLinhas = 3;
        EXPECT_EQ(gera(c, 2026, 3, QStringLiteral("lotes_%1.txt").arg(lote)), deUmaVez);
        EXPECT_FALSE(c.VorqSPEDFiscal().Inicializado());
    }
}

TEST_F(GeracaoEfdTest, PeriodoQueTerminaDepoisDeHojeAvisaEGera)
{
    empresaCompleta();
    TGeracaoEFD g;
    const QDate hoje = QDate::currentDate();
    const QByteArray arquivo = gera(g, hoje.year(), hoje.month(), "corrente.txt");
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList checagens = erros.filter("CHECAGEM INICIAL");
    if (hoje.day() == hoje.daysInMonth())
        EXPECT_TRUE(checagens.isEmpty());
    else
        EXPECT_EQ(checagens.size(), 1) << erros.join('\n').toStdString();
}

TEST_F(GeracaoEfdTest, BufferNotasAbaixoDeUmRecusadoAntesDeLer)
{
    mes();
    TGeracaoEFD g;
    g.Concomitante = true;
    g.BufferNotas = 0;
    g.AtualizaPeriodo(2026, 3);
    try {
        g.BlocoC();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TGeracaoEFD::MsgBufferNotas());
    }
    EXPECT_FALSE(g.PreenchendoBlocoC());
}

// An accountant in Bom Princípio do Piauí, whose IBGE code breaks the usual check digit: the file
// carries the code and the generation reports nothing about it.
TEST_F(GeracaoEfdTest, ContadorEmMunicipioDeDigitoIrregularSemAviso)
{
    mes();
    exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (3, 'PI', 'Piauí', '22')");
    exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (3, 3, 'Bom Princípio do Piauí', '2201919')");
    exec("UPDATE clientes_fornecedores_colaboradores SET id_cidade1 = 3 WHERE id = 20");
    TGeracaoEFD g;
    const QByteArray arquivo = gera(g, 2026, 3, "piaui.txt");
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList r0100 = efd_teste::LinhasEFD(arquivo).filter(QRegularExpression(QStringLiteral("^\\|0100\\|")));
    ASSERT_EQ(r0100.size(), 1);
    EXPECT_EQ(efd_teste::CamposEFD(r0100[0]).value(13), "2201919");
    EXPECT_EQ(erros.filter(QStringLiteral("município")), QStringList());
}

// Names, addresses and descriptions typed with the separator, line breaks, tabs and control
// characters: each field is written with blanks in their place, every line keeps its number of
// fields, and the counts of blocks and 9999 are those of the lines in the file.
TEST_F(GeracaoEfdTest, TextosComSeparadorEQuebrasSaemLimposEContados)
{
    mes();
    exec("UPDATE empresa SET nome = 'Zelmora|Matriz', bairro = 'Centro\r\nNorte' WHERE id = 1");
    exec("UPDATE clientes_fornecedores_colaboradores SET empresa = 'Cliente | SP\r\nLtda', "
         "endereco1 = 'Rua A\tBloco|2', bairro1 = CONCAT('Jardim', CHAR(1), 'Sul|') WHERE id = 10");
    exec("UPDATE clientes_fornecedores_colaboradores SET nome = 'Cliente\nMG' WHERE id = 11");
    exec("UPDATE materia_prima SET nome = 'Parafuso|M8\nZincado' WHERE id = 1");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_INFADPROD = 'Lote 5|\r\nValidade' WHERE NFI_ID = 3");
    TGeracaoEFD g;
    const QByteArray arquivo = gera(g, 2026, 3, "hostil.txt");
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList l = efd_teste::LinhasEFD(arquivo);
    EXPECT_EQ(l.last(), QStringLiteral("|9999|%1|").arg(l.size()));
    auto linha = [&](const QString& inicio) {
        const QStringList achadas = l.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(inicio)));
        EXPECT_EQ(achadas.size(), 1) << inicio.toStdString();
        return efd_teste::CamposEFD(achadas.value(0));
    };
    const QStringList r0005 = linha("|0005|");
    ASSERT_EQ(r0005.size(), 10);
    EXPECT_EQ(r0005[1], "Zelmora Matriz");
    EXPECT_EQ(r0005[6], "Centro  Norte");
    const QStringList sp = linha("|0150|10|");
    ASSERT_EQ(sp.size(), 13);
    EXPECT_EQ(sp[2], "Cliente   SP  Ltda");
    EXPECT_EQ(sp[9], "Rua A Bloco 2");
    EXPECT_EQ(sp[12], "Jardim Sul");
    EXPECT_EQ(linha("|0150|11|").value(2), "Cliente MG");
    const QStringList item = linha("|0200|1|");
    ASSERT_EQ(item.size(), 13);
    EXPECT_EQ(item[2], "Parafuso M8 Zincado");
    const QStringList c170 = linha("|C170|");
    ASSERT_EQ(c170.size(), 37);
    EXPECT_EQ(c170[3], "Lote 5   Validade");
}

// A layout the program does not write, asked in the concurrent mode onto the file of an earlier
// month: refused before the file is taken, which stays as it was, with nothing left beside it.
TEST_F(GeracaoEfdTest, VersaoRecusadaNoModoConcomitanteDeixaOArquivoAnterior)
{
    mes();
    dir->write(QStringLiteral("efd/anterior.txt"), "arquivo de fevereiro");
    TGeracaoEFD g;
    g.Concomitante = true;
    g.Opcoes.VersaoLayout = QStringLiteral("012");
    g.VorqSPEDFiscal().SetPath(dir->file(QStringLiteral("efd")));
    g.VorqSPEDFiscal().SetArquivo(QStringLiteral("anterior.txt"));
    g.AtualizaPeriodo(2026, 3);
    EXPECT_THROW(g.Bloco0(), std::invalid_argument);
    EXPECT_FALSE(g.VorqSPEDFiscal().Inicializado());
    g.CancelaGeracao();
    EXPECT_EQ(ler(dir->file(QStringLiteral("efd/anterior.txt"))), QByteArray("arquivo de fevereiro"));
    EXPECT_EQ(QDir(dir->file(QStringLiteral("efd"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("anterior.txt")});
}

// The ICMS assessment adds each item at the cents its NF-e writes, as C190 does: the half-cent
// items below make 13,74 in both (the four-place sum would be 13,73), and the ICMS column of a
// service item, which its NF-e does not carry, counts in neither.
TEST_F(GeracaoEfdTest, ApuracaoDoICMSSomaOsItensComoOC190)
{
    mes();
    itemSped(6, 1, 3, 1, "UN", 1, 20);
    itemSped(7, 1, 4, 3, "H", 1, 80);
    const struct {
        int item;
        double icms;
        int tributacao;
    } itens[] = {{1, 2.675, 0}, {2, 1.005, 0}, {6, 10.045, 0}, {7, 5.0, 1}};
    for (const auto& i : itens)
        exec("UPDATE NOTA_FISCAL_ITEM SET NFI_ICMS_ORIG = 0, NFI_ICMS_CST = '00', NFI_ICMS_PICMS = 18, "
             "NFI_ICMS_VBC = NFI_VPROD, NFI_ICMS_VICMS = :v, NFI_TIPO_TRIBUTACAO = :t WHERE NFI_ID = :id",
             {{"v", i.icms}, {"t", i.tributacao}, {"id", i.item}});
    TGeracaoEFD g;
    const QStringList l = efd_teste::LinhasEFD(gera(g, 2026, 3, "apuracao.txt"));
    double c190 = 0;
    for (const QString& r : l)
        if (r.startsWith(QLatin1String("|C190|")))
            c190 += QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(r.split(QLatin1Char('|')).value(7));
    const QStringList e110 = l.filter(QRegularExpression(QStringLiteral("^\\|E110\\|"))).value(0).split(QLatin1Char('|'));
    ASSERT_GT(e110.size(), 2);
    EXPECT_EQ(e110[2], "13,74");
    EXPECT_NEAR(c190, 13.74, 1e-9);
}

} // namespace geracao_efd_test
