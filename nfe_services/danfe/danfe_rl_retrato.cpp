#include "nfe_services/danfe/danfe_rl_retrato.h"

#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/vorq_nfe.h"

#include <QDateTime>

namespace vorq {

namespace {

QString moeda(double v) { return VorqUtil::FormatarFloatBR(v); }
QString data(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString dataHora(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}
// The authority's receipt of the note, on the company's clock (the note's own dates print as
// written in it).
QString recebimento(const QDateTime& d) { return dataHora(HoraDaEmpresa(d)); }
QString zeros(int v, int n) { return VorqUtil::CompletarEsquerda(QString::number(v), n, QLatin1Char('0')); }

// Street, number (left out with its comma when "0") and complement.
QString enderecoCurto(const QString& xLgr, const QString& nro)
{
    return xLgr + (nro != QLatin1String("0") ? QStringLiteral(", ") + nro : QString());
}

} // namespace

namespace {
double larguraSemCodigo(double margens)
{
    double resto = 210 - margens * 10;
    for (double l : TfrlDANFeRLRetrato::LargurasColunas)
        resto -= l;
    return resto;
}
} // namespace

double TfrlDANFeRLRetrato::LarguraCodigoMm() const
{
    const double pedida = FLarguraCodProd * 25.4 / 96.0 * 0.95;
    return qMax(1.0, qMin(pedida, larguraSemCodigo(FMargemEsquerda + FMargemDireita) - 5));
}

double TfrlDANFeRLRetrato::LarguraDescricaoMm() const
{
    return larguraSemCodigo(FMargemEsquerda + FMargemDireita) - LarguraCodigoMm();
}

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato()
{
    ConfigurarLayout(tiRetrato);
    iLinhasUtilizadas = 0;
}

void TfrlDANFeRLRetrato::Preparar()
{
    ConferirRegistroEPEC();
    FTextos = TDANFeRetratoTextos();
    ConfigurarLayout(TipoLayout());
    TDANFeRetratoTextos& t = FTextos;
    const TNFe& n = *FNFe;

    // receipt stub
    t.RecebemosDe = RecebemosDeModelo();
    t.RecebemosDe.replace(QStringLiteral("%s"), n.Emit.xNome);
    t.ResumoCanhotoVisivel = FResumoCanhoto;
    if (FResumoCanhoto)
        t.ResumoCanhoto = !FResumoCanhoto_Texto.isEmpty()
                              ? FResumoCanhoto_Texto
                              : QStringLiteral("EMISSÃO: ") + data(n.Ide.dEmi) + QStringLiteral("  -  ") +
                                    QStringLiteral("DEST. / REM.: ") + n.Dest.xNome + QStringLiteral("  -  ") +
                                    QStringLiteral("VALOR TOTAL: R$ ") + moeda(n.Total.ICMSTot.vNF);

    // footer
    t.Sistema = FSistema;
    t.SistemaVisivel = !FSistema.isEmpty();
    t.Usuario = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + dataHora(QDateTime::currentDateTime()) +
                QStringLiteral(" - ") + FUsuario;
    t.UsuarioVisivel = !FUsuario.isEmpty();
    t.HomologacaoVisivel = n.Ide.tpAmb == taHomologacao;

    PrepararStatus();
    PrepararBlocoTitulo();
    PrepararQuadros();
    PrepararDadosAdicionais();

    iQuantItens = n.Det.Count();
    t.Titulo = n.infNFe.ID.mid(3, 44);
    t.Copias = FNumCopias < 1 ? 1 : FNumCopias;
}

void TfrlDANFeRLRetrato::PrepararStatus()
{
    TDANFeRetratoTextos& t = FTextos;
    const TNFe& n = *FNFe;
    const int cStat = n.procNFe.cStat;
    const QString cancelamento = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    t.StatusVisivel = true;
    t.ProtocoloVisivel = true;
    if (FNFeCancelada) {
        t.Status = QStringLiteral("NF-e CANCELADA");
        t.ProtocoloCaption = cancelamento;
    } else if (cStat < 1) {
        if (n.Ide.tpEmis == teNormal || n.Ide.tpEmis == teSCAN) {
            t.Status = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
            t.ProtocoloVisivel = false;
        }
    } else if (cStat == 100) {
        t.StatusVisivel = false;
        t.ProtocoloCaption = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        t.Status = QStringLiteral("NF-e CANCELADA");
        t.ProtocoloCaption = cancelamento;
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        t.Status = QStringLiteral("NF-e DENEGADA");
        t.ProtocoloCaption = QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO");
    } else {
        t.Status = n.procNFe.xMotivo;
        t.ProtocoloVisivel = false;
    }
    t.CanceladaVisivel = FNFeCancelada;
}

void TfrlDANFeRLRetrato::PrepararBlocoTitulo()
{
    TDANFeRetratoTextos& t = FTextos;
    const TNFe& n = *FNFe;
    // The key as written: a supplier's CNPJ with letters is part of it, in the text and the bars.
    const QString chave = FiltrarChave(n.infNFe.ID);
    t.Chave = FormatarChaveAcesso(chave);
    t.CodigoBarras = chave;
    t.NumeroNF = QStringLiteral("Nº ") + zeros(n.Ide.nNF, 9);
    t.SerieNF = QStringLiteral("SÉRIE ") + zeros(n.Ide.serie, 3);
    t.TipoNF = TipoNFeParaStr(n.Ide.tpNF);
    t.NatOp = n.Ide.natOp;
    t.DataEmissao = data(n.Ide.dEmi);
    t.DataSaida = data(n.Ide.dSaiEnt);
    if (n.infNFe.Versao() != 2) {
        if (n.Ide.dSaiEnt.isValid() && n.Ide.dSaiEnt.time() != QTime(0, 0))
            t.HoraSaida = n.Ide.dSaiEnt.toString(QStringLiteral("hh:mm:ss"));
    } else if (n.Ide.hSaiEnt.isValid() && n.Ide.hSaiEnt.time() != QTime(0, 0)) {
        t.HoraSaida = n.Ide.hSaiEnt.toString(QStringLiteral("hh:mm:ss"));
    }

    const TdcTipoEmissao tp = n.Ide.tpEmis;
    t.CodigoBarrasFSVisivel = tp == teContingencia || tp == teFSDA;
    t.AvisoContingenciaVisivel = tp != teNormal;
    t.AvisoContingencia = QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos");
    const QString protocolo = n.procNFe.nProt + QLatin1Char(' ') + recebimento(n.procNFe.dhRecbto);
    switch (tp) {
    case teNormal:
    case teSCAN:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
        t.LinhasPortal = n.procNFe.cStat > 0 ? 3 : 0;
        t.ProtocoloValor = !FProtocoloNFe.isEmpty() ? FProtocoloNFe : protocolo;
        break;
    case teContingencia:
    case teFSDA:
        t.ProtocoloCaption = QStringLiteral("DADOS DA NF-E");
        t.CodigoBarrasFS = TVorqNFe::GerarChaveContingencia(n);
        t.DadosContingencia = FormatarChaveAcesso(t.CodigoBarrasFS);
        t.ProtocoloValor = t.DadosContingencia;
        break;
    case teDPEC:
        t.LinhasPortal = 2;
        if (n.procNFe.nProt.isEmpty()) {
            t.ProtocoloCaption = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            t.ProtocoloValor = FProtocoloNFe;
            t.AvisoContingencia = QStringLiteral(
                "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
        } else {
            t.ProtocoloValor = protocolo;
            t.AvisoContingenciaVisivel = false;
        }
        break;
    case teOffLine:
        break;
    }
    if (n.Ide.dhCont.isValid() && !n.Ide.xJust.isEmpty())
        t.LinhaContingencia = QStringLiteral("Data / Hora da entrada em contingência: ") + dataHora(n.Ide.dhCont) +
                              QStringLiteral(" Motivo contingência: ") + n.Ide.xJust;
    else
        t.LinhaContingencia = QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: ");
}

void TfrlDANFeRLRetrato::PrepararQuadros()
{
    TDANFeRetratoTextos& t = FTextos;
    const TNFe& n = *FNFe;

    // code and description captions (widths in the pixels of the design)
    const int larguraCodigo = FLarguraCodProd;
    t.CaptionCodigoDuasLinhas = larguraCodigo < 91;
    t.CaptionCodigo = larguraCodigo < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.")
                                          : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO");
    const double larguraDescricao = LarguraDescricaoMm() * 96.0 / 25.4;
    t.CaptionDescricaoDuasLinhas = larguraDescricao < 129;
    t.CaptionDescricao = larguraDescricao < 73 ? QStringLiteral("DESCR. PROD. / SERV.")
                                               : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");

    // issuer
    const TEmit& e = n.Emit;
    const TEndereco& ee = e.EnderEmit;
    t.EmitNome = FDANFe ? FDANFe->ManterNomeImpresso(e.xNome, e.xFant) : e.xNome;
    t.EmitEndereco << enderecoCurto(ee.xLgr.trimmed(), ee.nro) + QLatin1Char(' ') + ee.xCpl.trimmed() +
                          QStringLiteral(" - ") + ee.xBairro.trimmed() + QStringLiteral(" - CEP:") +
                          FormatarCEPNumero(ee.CEP) + QStringLiteral(" - ") + ee.xMun + QStringLiteral(" - ") + ee.UF;
    t.EmitEndereco << QStringLiteral("TEL: ") + FormatarFone(ee.fone) +
                          (!FFax.isEmpty() ? QStringLiteral(" - FAX: ") + FormatarFone(FFax) : QString());
    if (!FSite.isEmpty())
        t.EmitEndereco << FSite;
    if (!FEmail.isEmpty())
        t.EmitEndereco << FEmail;
    t.EmitIE = e.IE;
    t.EmitIEST = e.IEST;
    t.EmitCNPJ = FormatarCNPJouCPF(e.CNPJCPF);

    // recipient
    const TDest& d = n.Dest;
    const TEndereco& de = d.EnderDest;
    t.DestNome = d.xNome;
    t.DestCNPJ = !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : FormatarCNPJouCPF(d.CNPJCPF);
    t.DestEndereco = enderecoCurto(de.xLgr, de.nro) + (!de.xCpl.isEmpty() ? QStringLiteral(" ") + de.xCpl : QString());
    t.DestBairro = de.xBairro;
    t.DestCEP = FormatarCEPNumero(de.CEP);
    t.DestMunicipio = de.xMun;
    t.DestFone = FormatarFone(de.fone);
    t.DestUF = de.UF;
    t.DestIE = d.IE;

    // delivery and pick-up
    auto local = [](const TLocal& l) {
        return enderecoCurto(l.xLgr, l.nro) + (!l.xCpl.isEmpty() ? QStringLiteral(" - ") + l.xCpl : QString()) +
               QStringLiteral(" - ") + l.xBairro + QStringLiteral(" - ") + l.xMun + QStringLiteral("-") + l.UF;
    };
    t.EntregaVisivel = !n.Entrega.xLgr.isEmpty();
    t.EntregaCNPJ = FormatarCNPJouCPF(n.Entrega.CNPJCPF);
    t.EntregaEndereco = local(n.Entrega);
    t.RetiradaVisivel = !n.Retirada.xLgr.isEmpty();
    t.RetiradaCNPJ = FormatarCNPJouCPF(n.Retirada.CNPJCPF);
    t.RetiradaEndereco = local(n.Retirada);

    // invoice
    const TFat& fat = n.Cobr.Fat;
    t.FaturaVisivel = fExibeCampoFatura && (n.Ide.indPag != ipOutras || !fat.nFat.isEmpty());
    t.Pagamento = n.Ide.indPag == ipVista   ? QStringLiteral("PAGAMENTO À VISTA")
                  : n.Ide.indPag == ipPrazo ? QStringLiteral("PAGAMENTO À PRAZO")
                                            : QStringLiteral("OUTROS");
    t.FaturaValoresVisiveis = !fat.nFat.isEmpty();
    if (t.FaturaValoresVisiveis) {
        t.FatNumero = fat.nFat;
        t.FatValorOriginal = moeda(fat.vOrig);
        t.FatValorDesconto = moeda(fat.vDesc);
        t.FatValorLiquido = moeda(fat.vLiq);
    }

    // instalments
    const int nDup = n.Cobr.Dup.Count();
    t.DuplicatasVisivel = nDup > 0;
    for (int i = 0; i < nDup && i < 60; ++i) {
        const TDupCollectionItem& dup = n.Cobr.Dup[i];
        t.Duplicatas.push_back({dup.nDup, data(dup.dVenc), moeda(dup.vDup)});
    }
    const int linhas = qMin(nDup, 60);
    t.AlturaQuadroDuplicatas = ((linhas % 4 == 0) ? linhas / 4 - 1 : linhas / 4) * 13 + 27;
    if (linhas == 0)
        t.AlturaQuadroDuplicatas = 27;

    // taxes
    const TICMSTot& tot = n.Total.ICMSTot;
    t.vBC = moeda(tot.vBC);
    t.vICMS = moeda(tot.vICMS);
    t.vBCST = moeda(tot.vBCST);
    t.vST = moeda(tot.vST);
    t.vTotTrib = moeda(tot.vTotTrib);
    t.TotTribVisivel = tot.vTotTrib > 0;
    t.vProd = moeda(tot.vProd);
    t.vFrete = moeda(tot.vFrete);
    t.vSeg = moeda(tot.vSeg);
    t.vDesc = moeda(tot.vDesc);
    t.vOutro = moeda(tot.vOutro);
    t.vIPI = moeda(tot.vIPI);
    t.vNF = moeda(tot.vNF);
    const TISSQNtot& iss = n.Total.ISSQNtot;
    t.ISSQNVisivel = ((iss.vServ > 0 || iss.vBC > 0 || iss.vISS > 0) && !e.IM.isEmpty()) || fMostraDadosISSQN;
    t.IM = e.IM;
    t.vServ = moeda(iss.vServ);
    t.vBCISSQN = moeda(iss.vBC);
    t.vISS = moeda(iss.vISS);

    // transport
    const TTransp& tr = n.Transp;
    t.ModFrete = ModalidadeFreteParaDescricao(tr.modFrete);
    t.TranspNome = tr.Transporta.xNome;
    t.TranspCNPJ = FormatarCNPJouCPF(tr.Transporta.CNPJCPF);
    t.TranspIE = tr.Transporta.IE;
    t.TranspEndereco = tr.Transporta.xEnder;
    t.TranspMunicipio = tr.Transporta.xMun;
    t.TranspUF = tr.Transporta.UF;
    t.RNTC = tr.veicTransp.RNTC;
    t.Placa = tr.veicTransp.placa;
    t.PlacaUF = tr.veicTransp.UF;
    const QString peso3 = VorqUtil::MascaraDecimais(3, true);
    for (int i = 0; i < tr.Vol.Count(); ++i) {
        const TVolCollectionItem& v = tr.Vol[i];
        t.Volumes.push_back({v.qVol > 0 ? QString::number(v.qVol) : QString(), v.esp, v.marca, v.nVol,
                             v.pesoL > 0 ? VorqUtil::FormatarFloatBR(v.pesoL, peso3) : QString(),
                             v.pesoB > 0 ? VorqUtil::FormatarFloatBR(v.pesoB, peso3) : QString()});
    }
    if (t.Volumes.empty())
        t.Volumes.push_back({});

    // item captions
    t.CaptionCST = e.CRT == crtSimplesNacional ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    t.TotalLiquido = fImprimirTotalLiquido;
    if (FImprimirDescPorc) {
        t.CaptionDesconto = QStringLiteral("PERC.(%)");
        t.TotalLiquido = false;
    } else {
        t.CaptionDesconto = QStringLiteral("VALOR");
    }
}

void TfrlDANFeRLRetrato::PrepararDadosAdicionais()
{
    TDANFeRetratoTextos& t = FTextos;
    const TNFe& n = *FNFe;
    QStringList linhas;
    if ((n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA) && n.procNFe.cStat == 100)
        InsereLinhas(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + n.procNFe.nProt + QLatin1Char(' ') +
                         recebimento(n.procNFe.dhRecbto),
                     iLimiteCaracteresLinha, linhas);
    if (!n.Dest.ISUF.isEmpty())
        InsereLinhas(QStringLiteral("INSCRIÇÃO SUFRAMA: ") + n.Dest.ISUF, iLimiteCaracteresLinha, linhas);
    LinhasExtrasDadosAdicionais(linhas);
    const QString texto = TVorqNFeDANFEClass::ManterDocreferenciados(n, FImprimirDadosDocReferenciados,
                                                                     QStringLiteral(" ")) +
                          ManterInfAdFisco() + ManterObsFisco() + ManterProcreferenciado() + ManterInfContr() +
                          ManterInfCompl();
    InsereLinhas(texto, iLimiteCaracteresLinha, linhas);
    t.LinhasDadosAdicionais = linhas;

    const QStringList primeiras = linhas.mid(0, iLimiteLinhas);
    t.InformacoesComplementares = primeiras.join(QLatin1Char('\n'));
    t.ContinuacaoVisivel = linhas.size() > iLimiteLinhas;
    if (t.ContinuacaoVisivel) {
        QStringList resto;
        InsereLinhas(linhas.mid(iLimiteLinhas).join(QString()), iLimiteCaracteresContinuacao, resto);
        t.Continuacao = resto.join(QLatin1Char('\n'));
    }
    t.InformacoesComplementares.remove(QLatin1Char(';'));
    t.Continuacao.remove(QLatin1Char(';'));
}

TDANFeLinhaItem TfrlDANFeRLRetrato::LinhaItem(int i) const
{
    TDANFeLinhaItem r;
    const TNFe& n = *FNFe;
    const TDetCollectionItem& det = n.Det[i];
    const TProd& p = det.Prod;
    TVorqNFeDANFEClass padrao;
    const TVorqNFeDANFEClass& c = FDANFe ? static_cast<const TVorqNFeDANFEClass&>(*FDANFe) : padrao;
    r.Codigo = c.ManterCodigo(p.cEAN, p.cProd);
    r.Descricao = DescricaoItem(i);
    const auto inf = LinhaInformacaoItem(i);
    r.InfAdicional = inf.Texto;
    r.InfAdicionalVisivel = inf.Visivel;
    r.NCM = p.NCM;
    r.CFOP = p.CFOP;
    const TICMS& icms = det.Imposto.ICMS;
    r.CST = OrigemMercadoriaParaStr(icms.orig) +
            (n.Emit.CRT == crtSimplesNacional ? CSOSNIcmsParaStr(icms.CSOSN) : CSTIcmsParaStr(icms.CST));
    const TImprimirUnidQtdeValor modo = FDANFe ? FDANFe->ImprimirUnQtVlComercial : iuComercial;
    if (modo == iuTributavel) {
        r.Unidade = p.uTrib;
        r.Quantidade = c.FormatQuantidade(p.qTrib, true);
        r.ValorUnitario = c.FormatValorUnitario(p.vUnTrib);
    } else if (modo == iuComercialETributavel && p.uCom != p.uTrib) {
        r.Unidade = c.ManterUnidades(p.uCom, p.uTrib);
        r.Quantidade = c.ManterQuantidades(p.qCom, p.qTrib);
        r.ValorUnitario = c.ManterValoresUnitarios(p.vUnCom, p.vUnTrib);
    } else {
        r.Unidade = p.uCom;
        r.Quantidade = c.FormatQuantidade(p.qCom, true);
        r.ValorUnitario = c.FormatValorUnitario(p.vUnCom);
    }
    const double desconto = ManterDesPro(p.vDesc, p.vProd);
    if (FTextos.TotalLiquido) {
        r.Valor1 = moeda(desconto);
        r.Valor2 = moeda(p.vProd - desconto);
    } else {
        r.Valor1 = moeda(p.vProd);
        r.Valor2 = moeda(desconto);
    }
    r.vBC = moeda(icms.vBC);
    r.vICMS = moeda(icms.vICMS);
    r.vIPI = moeda(det.Imposto.IPI.vIPI);
    r.pICMS = moeda(icms.pICMS);
    r.pIPI = moeda(det.Imposto.IPI.pIPI);
    r.CodigoProduto = p.cProd;
    r.EAN = p.cEAN;
    r.vBCST = moeda(icms.vBCST);
    r.vICMSST = moeda(icms.vICMSST);
    return r;
}

// ---- landscape ----------------------------------------------------------------------------

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem() { ConfigurarLayout(tiPaisagem); }

void TfrlDANFeRLPaisagem::LinhasExtrasDadosAdicionais(QStringList& Linhas) const
{
    const TNFe& n = *FNFe;
    auto local = [](const TLocal& l) {
        return enderecoCurto(l.xLgr, l.nro) + (!l.xCpl.isEmpty() ? QStringLiteral(" - ") + l.xCpl : QString()) +
               QStringLiteral(" - ") + l.xBairro + QStringLiteral(" - ") + l.xMun + QStringLiteral("-") + l.UF +
               TrataDocumento(l.CNPJCPF);
    };
    if (!n.Retirada.xLgr.isEmpty())
        InsereLinhas(QStringLiteral("LOCAL DE RETIRADA: ") + local(n.Retirada), iLimiteCaracteresLinha, Linhas);
    if (!n.Entrega.xLgr.isEmpty())
        InsereLinhas(QStringLiteral("LOCAL DE ENTREGA: ") + local(n.Entrega), iLimiteCaracteresLinha, Linhas);
}

void TfrlDANFeRLPaisagem::PrepararPaisagem()
{
    Preparar();
    TDANFeRetratoTextos& t = FTextos;
    const TNFe& n = *FNFe;
    t.NumeroNF = QStringLiteral("Nº ") +
                 VorqUtil::FormatarNumero(n.Ide.nNF, QStringLiteral("000,000,000"), QLatin1Char(','), QLatin1Char('.'));
    t.SerieNF = QStringLiteral("SÉRIE ") + QString::number(n.Ide.serie);
    if (!t.EmitEndereco.isEmpty())
        t.EmitEndereco[0].replace(QStringLiteral(" - CEP:"), QStringLiteral(" CEP:"));
    // Two portal lines: the address line carries the authority's site as well.
    if (t.LinhasPortal > 0)
        t.LinhasPortal = 2;
    // Delivery and pick-up go to the additional data; no boxes of their own.
    t.EntregaVisivel = t.RetiradaVisivel = false;
    const int nDup = n.Cobr.Dup.Count();
    if (t.Duplicatas.size() > 15)
        t.Duplicatas.resize(15);
    t.TituloDuplicatas = nDup < 6 ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATA");
    const int k = qMin(nDup, 15);
    t.AlturaQuadroDuplicatas = k == 0 ? 27 : ((k % 5 == 0) ? k / 5 - 1 : k / 5) * 12 + 27;
}

} // namespace vorq
