// The portrait DANFE's preparation pass: every text and switch of the page, from the note and
// the options, without drawing.
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_services/danfe/danfe_rl_retrato.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/vorq_nfe.h"
#include "tests/nfe_services_danfe/danfe_fixture.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {
struct Retrato {
    TNFe n;
    TVorqNFeDANFeRL danfe;
    TfrlDANFeRLRetrato f;
    explicit Retrato(TdcCRT crt = crtRegimeNormal) { PreencherNotaDANFE(n, crt); }
    const TDANFeRetratoTextos& preparar()
    {
        danfe.CopiarOpcoes(f, &n);
        f.FDANFe = &danfe;
        f.Preparar();
        return f.Textos();
    }
};
} // namespace

TEST(DANFeRetrato, CanhotoTituloEChave)
{
    Retrato r;
    const auto& t = r.preparar();
    EXPECT_EQ(t.RecebemosDe, QStringLiteral("RECEBEMOS DE EMPRESA EMITENTE LTDA OS PRODUTOS / SERVIÇOS CONSTANTES DA "
                                            "NOTA FISCAL INDICADO AO LADO"));
    EXPECT_EQ(t.NumeroNF, QStringLiteral("Nº 000001234"));
    EXPECT_EQ(t.SerieNF, QStringLiteral("SÉRIE 001"));
    const QString digitos = r.n.infNFe.ID.mid(3);
    EXPECT_EQ(t.CodigoBarras, digitos);
    EXPECT_EQ(t.Chave.split(QLatin1Char(' ')).size(), 11);
    EXPECT_EQ(t.Titulo, digitos);
    EXPECT_EQ(t.TipoNF, QStringLiteral("1"));
    EXPECT_EQ(t.HoraSaida, QStringLiteral("15:00:00"));
    EXPECT_FALSE(t.ResumoCanhotoVisivel);
    EXPECT_EQ(t.Copias, 1);
    EXPECT_FALSE(t.SistemaVisivel);
    EXPECT_FALSE(t.UsuarioVisivel);

    r.danfe.ExibirResumoCanhoto = true;
    r.danfe.NumCopias = 0;
    r.danfe.Usuario = QStringLiteral("ANA");
    const auto& t2 = r.preparar();
    EXPECT_TRUE(t2.ResumoCanhotoVisivel);
    EXPECT_EQ(t2.ResumoCanhoto, QStringLiteral("EMISSÃO: 10/05/2023  -  DEST. / REM.: CLIENTE DESTINATARIO SA  -  "
                                               "VALOR TOTAL: R$ 200,00"));
    EXPECT_EQ(t2.Copias, 1);
    EXPECT_TRUE(t2.UsuarioVisivel);
    EXPECT_TRUE(t2.Usuario.startsWith(QStringLiteral("DATA / HORA DA IMPRESSÃO: ")));
    EXPECT_TRUE(t2.Usuario.endsWith(QStringLiteral(" - ANA")));
}

TEST(DANFeRetrato, SituacaoDaNotaPorCStat)
{
    struct Caso {
        int cStat;
        TdcTipoEmissao tpEmis;
        bool cancelada;
        const char* status; // nullptr: word hidden
        const char* caption;
        bool protocoloVisivel;
    };
    const Caso casos[] = {
        {0, teNormal, false, "NF-E NÃO ENVIADA PARA SEFAZ", "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
        {0, teOffLine, false, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", true},
        {100, teNormal, false, nullptr, "PROTOCOLO DE AUTORIZAÇÃO DE USO", true},
        {135, teNormal, false, "NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", true},
        {301, teNormal, false, "NF-e DENEGADA", "PROTOCOLO DE DENEGAÇÃO DE USO", true},
        {110, teNormal, false, "NF-e DENEGADA", "PROTOCOLO DE DENEGAÇÃO DE USO", true},
        {204, teNormal, false, "Rejeição: Duplicidade", "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
        {100, teNormal, true, "NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        Retrato r;
        r.n.procNFe.cStat = c.cStat;
        r.n.procNFe.xMotivo = QStringLiteral("Rejeição: Duplicidade");
        r.n.procNFe.nProt = QStringLiteral("135230000012345");
        r.n.procNFe.dhRecbto = QDateTime(QDate(2023, 5, 10), QTime(14, 35, 1));
        r.n.Ide.tpEmis = c.tpEmis;
        r.danfe.NFeCancelada = c.cancelada;
        const auto& t = r.preparar();
        EXPECT_EQ(t.StatusVisivel, c.status != nullptr);
        if (c.status)
            EXPECT_EQ(t.Status, QString::fromUtf8(c.status));
        EXPECT_EQ(t.ProtocoloCaption, QString::fromUtf8(c.caption));
        EXPECT_EQ(t.ProtocoloVisivel, c.protocoloVisivel);
        EXPECT_EQ(t.CanceladaVisivel, c.cancelada);
    }
    Retrato r;
    r.n.procNFe.cStat = 100;
    r.n.procNFe.nProt = QStringLiteral("135230000012345");
    r.n.procNFe.dhRecbto = QDateTime(QDate(2023, 5, 10), QTime(14, 35, 1));
    EXPECT_EQ(r.preparar().ProtocoloValor, QStringLiteral("135230000012345 10/05/2023 14:35:01"));
    EXPECT_EQ(r.preparar().LinhasPortal, 3);
    r.danfe.ProtocoloNFe = QStringLiteral("999");
    EXPECT_EQ(r.preparar().ProtocoloValor, QStringLiteral("999"));
    r.n.Ide.tpAmb = taHomologacao;
    EXPECT_TRUE(r.preparar().HomologacaoVisivel);
}

TEST(DANFeRetrato, ContingenciaFSDAEDPEC)
{
    Retrato r;
    r.n.Ide.tpEmis = teFSDA;
    r.n.Ide.dhCont = QDateTime(QDate(2023, 5, 10), QTime(9, 0, 0));
    r.n.Ide.xJust = QStringLiteral("SEFAZ FORA DO AR HA MAIS DE UMA HORA");
    const auto& t = r.preparar();
    EXPECT_TRUE(t.CodigoBarrasFSVisivel);
    EXPECT_EQ(t.CodigoBarrasFS, TVorqNFe::GerarChaveContingencia(r.n));
    EXPECT_EQ(t.CodigoBarrasFS.size(), 36);
    EXPECT_EQ(t.ProtocoloCaption, QStringLiteral("DADOS DA NF-E"));
    EXPECT_EQ(t.ProtocoloValor, FormatarChaveAcesso(t.CodigoBarrasFS));
    EXPECT_EQ(t.LinhasPortal, 0);
    EXPECT_TRUE(t.AvisoContingenciaVisivel);
    EXPECT_EQ(t.AvisoContingencia, QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos"));
    EXPECT_EQ(t.LinhaContingencia, QStringLiteral("Data / Hora da entrada em contingência: 10/05/2023 09:00:00 Motivo "
                                                  "contingência: SEFAZ FORA DO AR HA MAIS DE UMA HORA"));

    Retrato d;
    d.n.Ide.tpEmis = teDPEC;
    d.danfe.ProtocoloNFe = QStringLiteral("EPEC-1");
    const auto& td = d.preparar();
    EXPECT_EQ(td.ProtocoloCaption, QStringLiteral("NÚMERO DE REGISTRO DO EPEC"));
    EXPECT_EQ(td.ProtocoloValor, QStringLiteral("EPEC-1"));
    EXPECT_TRUE(td.AvisoContingenciaVisivel);
    EXPECT_EQ(td.LinhasPortal, 2);
    EXPECT_EQ(td.LinhaContingencia, QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: "));
    d.n.procNFe.nProt = QStringLiteral("123");
    d.n.procNFe.cStat = 100;
    EXPECT_FALSE(d.preparar().AvisoContingenciaVisivel);
    EXPECT_TRUE(d.preparar().ProtocoloValor.startsWith(QStringLiteral("123 ")));
}

TEST(DANFeRetrato, QuadrosDeEmitenteDestinatarioEImpostos)
{
    Retrato r;
    r.danfe.Fax = QStringLiteral("1144445555");
    r.danfe.Site = QStringLiteral("www.emitente.com.br");
    const auto& t = r.preparar();
    ASSERT_EQ(t.EmitEndereco.size(), 3);
    EXPECT_EQ(t.EmitEndereco[0], QStringLiteral("RUA DAS FLORES, 100  - CENTRO - CEP:") + FormatarCEPNumero(1001000) +
                                     QStringLiteral(" - SAO PAULO - SP"));
    EXPECT_TRUE(t.EmitEndereco[1].startsWith(QStringLiteral("TEL: ")));
    EXPECT_TRUE(t.EmitEndereco[1].contains(QStringLiteral(" - FAX: ")));
    EXPECT_EQ(t.EmitCNPJ, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(t.DestEndereco, QStringLiteral("AVENIDA BRASIL, 2000"));
    EXPECT_EQ(t.vNF, QStringLiteral("200,00"));
    EXPECT_TRUE(t.TotTribVisivel);
    EXPECT_EQ(t.ModFrete, ModalidadeFreteParaDescricao(mfContaEmitente));
    ASSERT_EQ(t.Volumes.size(), 1u);
    EXPECT_EQ(t.Volumes[0].pesoL, QStringLiteral("10,500"));
    EXPECT_EQ(t.Volumes[0].qVol, QStringLiteral("2"));
    EXPECT_TRUE(t.DuplicatasVisivel);
    EXPECT_EQ(t.Duplicatas.size(), 2u);
    EXPECT_EQ(t.Duplicatas[1].dVenc, QStringLiteral("10/07/2023"));
    EXPECT_FALSE(t.FaturaVisivel);
    EXPECT_FALSE(t.ISSQNVisivel);
    EXPECT_EQ(t.CaptionCST, QStringLiteral("CST"));

    // Number "0" leaves out number and comma; an empty recipient still prints its CEP.
    r.n.Dest = TDest();
    r.n.Dest.EnderDest.xLgr = QStringLiteral("RUA SEM NUMERO");
    r.n.Dest.EnderDest.nro = QStringLiteral("0");
    r.n.Total.ICMSTot.vTotTrib = 0;
    r.n.Ide.indPag = ipOutras;
    r.n.Cobr.Fat.nFat.clear();
    r.danfe.ExibeCampoFatura = true;
    const auto& t2 = r.preparar();
    EXPECT_EQ(t2.DestEndereco, QStringLiteral("RUA SEM NUMERO"));
    EXPECT_EQ(t2.DestCEP, QStringLiteral("00000-000"));
    EXPECT_FALSE(t2.TotTribVisivel);
    EXPECT_FALSE(t2.FaturaVisivel);
}

TEST(DANFeRetrato, DuplicatasAteSessentaEQuadro)
{
    const int casos[][2] = {{1, 27}, {4, 27}, {5, 40}, {8, 40}, {9, 53}, {61, 209}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        Retrato r;
        r.n.Cobr.Dup = TDupCollection();
        for (int i = 0; i < c[0]; ++i)
            r.n.Cobr.Dup.Add().nDup = QString::number(i + 1);
        const auto& t = r.preparar();
        EXPECT_EQ(int(t.Duplicatas.size()), qMin(c[0], 60));
        EXPECT_EQ(t.AlturaQuadroDuplicatas, c[1]);
    }
}

TEST(DANFeRetrato, DadosAdicionaisDivididosEContinuacao)
{
    Retrato r;
    r.n.InfAdic.obsCont = TobsContCollection();
    // 11 entries, each ending its own line.
    QString texto;
    for (int i = 1; i <= 11; ++i)
        texto += QStringLiteral("LINHA %1 DAS INFORMACOES COMPLEMENTARES;").arg(i);
    r.n.InfAdic.infCpl = texto;
    const auto& t = r.preparar();
    EXPECT_EQ(t.LinhasDadosAdicionais.size(), 11);
    EXPECT_EQ(t.InformacoesComplementares.split(QLatin1Char('\n')).size(), 10);
    EXPECT_FALSE(t.InformacoesComplementares.contains(QLatin1Char(';')));
    EXPECT_TRUE(t.ContinuacaoVisivel);
    EXPECT_EQ(t.Continuacao, QStringLiteral("LINHA 11 DAS INFORMACOES COMPLEMENTARES"));

    texto.chop(QStringLiteral("LINHA 11 DAS INFORMACOES COMPLEMENTARES;").size());
    r.n.InfAdic.infCpl = texto;
    EXPECT_FALSE(r.preparar().ContinuacaoVisivel);

    // Order: referenced documents, fiscal information, fiscal and taxpayer observations, text.
    Retrato o;
    o.n.Ide.NFref.Add().refNFe = QStringLiteral("35230512345678000195550010000012341000012345");
    o.n.InfAdic.infAdFisco = QStringLiteral("FISCO");
    o.n.Dest.ISUF = QStringLiteral("123");
    const auto& to = o.preparar();
    EXPECT_EQ(to.LinhasDadosAdicionais,
              (QStringList{QStringLiteral("INSCRIÇÃO SUFRAMA: 123"),
                           QStringLiteral("NFe Ref.:(3523 0512 3456 7800 0195 5500 1000 0012 3410 0001 2345) FISCO;"),
                           QStringLiteral("Vendedor: JOAO;"), QStringLiteral("PEDIDO 55")}));
}

TEST(DANFeRetrato, LinhaDoItem)
{
    Retrato r(crtSimplesNacional);
    r.n.Det[0].Prod.vDesc = 10;
    const auto& t = r.preparar();
    EXPECT_EQ(t.CaptionCST, QStringLiteral("CSOSN"));
    TDANFeLinhaItem l = r.f.LinhaItem(1);
    EXPECT_EQ(l.CST, OrigemMercadoriaParaStr(oeNacional) + CSOSNIcmsParaStr(csosn102));
    l = r.f.LinhaItem(0);
    EXPECT_EQ(l.Codigo, QStringLiteral("P1"));
    EXPECT_EQ(l.Quantidade, QStringLiteral("2,0000"));
    EXPECT_EQ(l.ValorUnitario, QStringLiteral("50,0000"));
    EXPECT_EQ(l.Valor1, QStringLiteral("10,00")); // discount
    EXPECT_EQ(l.Valor2, QStringLiteral("90,00")); // net

    // Percentage and net value both asked: only the percentage applies.
    r.danfe.ImprimirDescPorc = true;
    r.preparar();
    EXPECT_EQ(r.f.Textos().CaptionDesconto, QStringLiteral("PERC.(%)"));
    l = r.f.LinhaItem(0);
    EXPECT_EQ(l.Valor1, QStringLiteral("100,00"));
    EXPECT_EQ(l.Valor2, QStringLiteral("10,00"));

    // Commercial and taxable units: both only when they differ.
    r.danfe.ImprimirUnQtVlComercial = iuComercialETributavel;
    r.preparar();
    EXPECT_EQ(r.f.LinhaItem(0).Unidade, QStringLiteral("UN"));
    r.n.Det[0].Prod.uTrib = QStringLiteral("KG");
    r.n.Det[0].Prod.qTrib = 3;
    r.n.Det[0].Prod.vUnTrib = 33.3333;
    l = r.f.LinhaItem(0);
    EXPECT_EQ(l.Unidade, QStringLiteral("UN\r\nKG"));
    EXPECT_EQ(l.Quantidade, QStringLiteral("2,0000\r\n3,0000"));
    EXPECT_EQ(l.ValorUnitario, QStringLiteral("50,0000\r\n33,3333"));
}

TEST(DANFePaisagem, DuplicatasEmLinhasDeCincoEEnderecosNosDadosAdicionais)
{
    const int casos[][2] = {{5, 27}, {6, 39}, {16, 51}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        TNFe n;
        PreencherNotaDANFE(n);
        n.Cobr.Dup = TDupCollection();
        for (int i = 0; i < c[0]; ++i)
            n.Cobr.Dup.Add().nDup = QString::number(i + 1);
        TVorqNFeDANFeRL d;
        TfrlDANFeRLPaisagem f;
        d.CopiarOpcoes(f, &n);
        f.FDANFe = &d;
        f.PrepararPaisagem();
        EXPECT_EQ(f.Textos().TituloDuplicatas, c[0] < 6 ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATA"));
        EXPECT_EQ(int(f.Textos().Duplicatas.size()), qMin(c[0], 15));
        EXPECT_EQ(f.Textos().AlturaQuadroDuplicatas, c[1]);
    }

    TNFe n;
    PreencherNotaDANFE(n);
    n.Retirada.xLgr = QStringLiteral("RUA A");
    n.Retirada.nro = QStringLiteral("0");
    n.Retirada.xBairro = QStringLiteral("B1");
    n.Retirada.xMun = QStringLiteral("CAMPINAS");
    n.Retirada.UF = QStringLiteral("SP");
    n.Retirada.CNPJCPF = QStringLiteral("11444777000161");
    n.Entrega.xLgr = QStringLiteral("RUA B");
    n.Entrega.nro = QStringLiteral("5");
    n.Entrega.xCpl = QStringLiteral("FUNDOS");
    n.Entrega.xBairro = QStringLiteral("B2");
    n.Entrega.xMun = QStringLiteral("SANTOS");
    n.Entrega.UF = QStringLiteral("SP");
    n.Entrega.CNPJCPF = QStringLiteral("12345678909");
    TVorqNFeDANFeRL d;
    TfrlDANFeRLPaisagem f;
    d.CopiarOpcoes(f, &n);
    f.FDANFe = &d;
    f.PrepararPaisagem();
    const auto& t = f.Textos();
    EXPECT_EQ(t.LinhasDadosAdicionais.value(0),
              QStringLiteral("LOCAL DE RETIRADA: RUA A - B1 - CAMPINAS-SP CNPJ: 11.444.777/0001-61"));
    EXPECT_EQ(t.LinhasDadosAdicionais.value(1),
              QStringLiteral("LOCAL DE ENTREGA: RUA B, 5 - FUNDOS - B2 - SANTOS-SP CPF: 123.456.789-09"));
    EXPECT_FALSE(t.EntregaVisivel || t.RetiradaVisivel);
    EXPECT_EQ(t.NumeroNF, QStringLiteral("Nº 000.001.234"));
    EXPECT_EQ(t.SerieNF, QStringLiteral("SÉRIE 1"));
    EXPECT_TRUE(t.EmitEndereco[0].contains(QStringLiteral("CENTRO CEP:")));
    EXPECT_EQ(f.iLimiteLinhas, 12);
    EXPECT_EQ(f.iLimiteCaracteresLinha, 142);
}

TEST(DANFeRetrato, LegendasDasColunasDeCodigoEDescricao)
{
    Retrato r;
    const auto& t = r.preparar();
    EXPECT_EQ(t.CaptionCodigo, QStringLiteral("CÓDIGO DO PROD. / SERV."));
    EXPECT_TRUE(t.CaptionCodigoDuasLinhas);
    EXPECT_EQ(t.CaptionDescricao, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"));
    // A wide code column takes the long caption on one line and narrows the description.
    r.danfe.LarguraCodProd = 130;
    const auto& t2 = r.preparar();
    EXPECT_EQ(t2.CaptionCodigo, QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"));
    EXPECT_FALSE(t2.CaptionCodigoDuasLinhas);
    EXPECT_EQ(t2.CaptionDescricao, QStringLiteral("DESCR. PROD. / SERV."));
    EXPECT_TRUE(t2.CaptionDescricaoDuasLinhas);
}
