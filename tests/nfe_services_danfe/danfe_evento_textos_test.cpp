// Texts of the event report and of the voiding report.
#include "nfe_services/danfe/danfe_evento_rl.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "tests/nfe_services_danfe/danfe_fixture.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {
const QString CHAVE = QStringLiteral("35230511222333000181550010000012341123456781");

TInfEventoCollectionItem evento(TdcTpEvento tipo)
{
    TInfEventoCollectionItem e;
    e.InfEvento.chNFe = CHAVE;
    e.InfEvento.tpEvento = tipo;
    e.InfEvento.nSeqEvento = 1;
    e.InfEvento.dhEvento = QDateTime(QDate(2023, 5, 11), QTime(8, 0, 0));
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
    e.RetInfEvento.nProt = QStringLiteral("135230000099999");
    e.RetInfEvento.dhRegEvento = QDateTime(QDate(2023, 5, 11), QTime(8, 0, 5));
    return e;
}
} // namespace

TEST(DANFeEvento, CartaDeCorrecaoComCadaClausulaNaSuaLinha)
{
    TInfEventoCollectionItem e = evento(teCCe);
    e.InfEvento.detEvento.SetxCondUso(QString());
    e.InfEvento.detEvento.xCorrecao = QStringLiteral("ONDE SE LE X;LEIA-SE Y");
    const TDANFeEventoTextos t = TextosEvento(e, nullptr, QString(), QString());
    EXPECT_EQ(t.Titulo, QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_FALSE(t.JustificativaVisivel);
    EXPECT_TRUE(t.CondUsoVisivel);
    EXPECT_TRUE(t.CondUso.contains(QStringLiteral("com:\nI - as variaveis")));
    EXPECT_FALSE(t.CondUso.contains(QStringLiteral(": I")));
    EXPECT_EQ(t.Correcao, QStringLiteral("ONDE SE LE X\nLEIA-SE Y"));
    EXPECT_EQ(t.Modelo, QStringLiteral("55"));
    EXPECT_EQ(t.Serie, QStringLiteral("001"));
    EXPECT_EQ(t.Numero, QStringLiteral("000.001.234"));
    EXPECT_EQ(t.MesAno, QStringLiteral("05/23"));
    EXPECT_EQ(t.Chave.split(QLatin1Char(' ')).size(), 11);
    EXPECT_EQ(t.Orgao, QStringLiteral("35"));
    EXPECT_EQ(t.Status, QStringLiteral("135 - Evento registrado e vinculado a NF-e"));
    EXPECT_EQ(t.DataHoraRegistro, QStringLiteral("11/05/2023 08:00:05"));
    EXPECT_FALSE(t.ComNota);
    EXPECT_FALSE(t.SistemaVisivel);
    EXPECT_FALSE(t.UsuarioVisivel);
}

TEST(DANFeEvento, CancelamentoComNotaEOutrosEventos)
{
    TNFe n;
    PreencherNotaDANFE(n);
    TInfEventoCollectionItem e = evento(teCancelamento);
    e.InfEvento.tpAmb = taHomologacao;
    e.InfEvento.detEvento.xJust = QStringLiteral("ERRO NA DIGITACAO DO PEDIDO");
    const TDANFeEventoTextos t = TextosEvento(e, &n, QStringLiteral("Zelmora"), QStringLiteral("ANA"));
    EXPECT_EQ(t.Titulo, QStringLiteral("CANCELAMENTO DE NF-E"));
    EXPECT_TRUE(t.JustificativaVisivel);
    EXPECT_FALSE(t.CondUsoVisivel);
    EXPECT_FALSE(t.CorrecaoVisivel);
    EXPECT_EQ(t.Justificativa, QStringLiteral("ERRO NA DIGITACAO DO PEDIDO"));
    EXPECT_EQ(t.Ambiente, QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    EXPECT_TRUE(t.ComNota);
    EXPECT_EQ(t.EmitNome, QStringLiteral("EMPRESA EMITENTE LTDA"));
    EXPECT_EQ(t.EmitEndereco, QStringLiteral("RUA DAS FLORES, 100"));
    EXPECT_EQ(t.DestCNPJ, QStringLiteral("11.444.777/0001-61"));
    EXPECT_TRUE(t.UsuarioVisivel);
    EXPECT_TRUE(t.Usuario.endsWith(QStringLiteral(" - ANA")));

    const TDANFeEventoTextos m = TextosEvento(evento(teManifDestCiencia), nullptr, QString(), QString());
    EXPECT_EQ(m.Titulo, QStringLiteral("NOME DO EVENTO"));
    EXPECT_TRUE(m.JustificativaVisivel && m.CondUsoVisivel && m.CorrecaoVisivel);
}

TEST(DANFeInutilizacao, FaixaAmbienteERodape)
{
    TinutNFe inut;
    TRetInutNFe& r = inut.RetInutNFe;
    r.cUF = 35;
    r.tpAmb = taHomologacao;
    r.ano = 23;
    r.Modelo = 55;
    r.Serie = 1;
    r.nNFIni = 10;
    r.nNFFin = 15;
    r.cStat = 102;
    r.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
    r.nProt = QStringLiteral("135230000077777");
    r.dhRecbto = QDateTime(QDate(2023, 5, 12), QTime(10, 1, 2));
    r.xJust = QStringLiteral("FALHA NO SISTEMA DE NUMERACAO");
    TDANFeInutilizacaoTextos t = TextosInutilizacao(inut, QString(), QString(), QStringLiteral("Zelmora"));
    EXPECT_EQ(t.Numeracao, QStringLiteral("10 a 15"));
    EXPECT_EQ(t.Ambiente, QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    EXPECT_EQ(t.Status, QStringLiteral("102 - Inutilizacao de numero homologado"));
    EXPECT_EQ(t.Protocolo, QStringLiteral("135230000077777 12/05/2023 10:01:02"));
    EXPECT_EQ(t.Rodape, QStringLiteral("Zelmora"));
    EXPECT_EQ(TextosInutilizacao(inut, QString(), QStringLiteral("ANA"), QStringLiteral("Zelmora")).Rodape,
              QStringLiteral(" - ANA"));
}
