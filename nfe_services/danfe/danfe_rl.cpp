#include "nfe_services/danfe/danfe_rl.h"

#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "nfe_model/nfe.h"
#include "nfe_services/vorq_nfe.h"

namespace vorq {

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString dec(double v, int casas) { return VorqUtil::FormatarFloatBR(v, VorqUtil::MascaraDecimais(casas, true)); }
QString data(const QDateTime& d) { return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// infAdProd with each ";" as a line of its own.
QString infAdProdEmLinhas(const QString& s)
{
    QString r = s.trimmed();
    r.replace(QLatin1Char(';'), CRLF);
    return r;
}
} // namespace

void TfrlDANFeRL::ConfigurarLayout(TdcTipoImpressao Tipo)
{
    if (Tipo == tiRetrato) {
        iLimiteLinhas = 10;
        iLimiteCaracteresLinha = 81;
        iLimiteCaracteresContinuacao = 129;
    } else if (Tipo == tiPaisagem) {
        iLimiteLinhas = 12;
        iLimiteCaracteresLinha = 142;
        iLimiteCaracteresContinuacao = 204;
    }
}

int TfrlDANFeRL::BuscaDireita(const QString& Busca, const QString& Text)
{
    if (Busca.isEmpty())
        return 0;
    return int(Text.lastIndexOf(Busca.at(0))) + 1;
}

void TfrlDANFeRL::InsereLinhas(const QString& sTexto, int iLimCaracteres, QStringList& rMemo) const
{
    if (iLimCaracteres < 1)
        iLimCaracteres = 1;
    const int L = int(sTexto.size());
    int pos = 0; // read position, zero-based
    // Pieces end at every ";", so a text with many short entries needs more lines than its
    // length suggests: read until the text is used up instead of a fixed number of passes.
    while (pos < L) {
        const QString chunk = sTexto.mid(pos, iLimCaracteres);
        QString piece;
        const int pv = int(chunk.indexOf(QLatin1Char(';')));
        if (pv >= 0) {
            piece = chunk.left(pv + 1);
        } else {
            const int branco = BuscaDireita(QStringLiteral(" "), chunk);
            if (branco == iLimCaracteres || branco == iLimCaracteres + 1)
                piece = chunk;
            else if (L - pos > iLimCaracteres)
                piece = branco > 0 ? chunk.left(branco) : chunk;
            else
                piece = chunk;
        }
        pos += int(piece.size());
        if (piece.startsWith(QLatin1Char(' ')))
            piece.remove(0, 1);
        rMemo.append(piece);
    }
}

QString TfrlDANFeRL::QuebraLinha() const
{
    return fQuebraLinhaEmDetalhamentoEspecifico ? CRLF : QStringLiteral(" - ");
}

double TfrlDANFeRL::ManterDesPro(double dvDesc, double dvProd) const
{
    if (!FImprimirDescPorc)
        return dvDesc;
    if (dvDesc > 0 && dvProd > 0)
        return dvDesc * 100 / dvProd;
    return 0;
}

void TfrlDANFeRL::ConferirRegistroEPEC() const
{
    if (!FNFe || FNFe->Ide.tpEmis != teDPEC || !FNFe->procNFe.nProt.trimmed().isEmpty() ||
        !FProtocoloNFe.trimmed().isEmpty())
        return;
    throw EVorqNFeException(
        QStringLiteral("O DANFE da NF-e nº %1 não foi impresso: a nota está em contingência EPEC (Tipo de Emissão "
                       "4) e o EPEC dela não está registrado, e o DANFE em contingência EPEC só pode ser impresso com "
                       "o número de registro do EPEC. Registre o EPEC (\"Enviar EPEC\") e imprima o DANFE depois que "
                       "ele for registrado, ou transmita a nota quando a SEFAZ voltar a responder.")
            .arg(FNFe->Ide.nNF));
}

QString TfrlDANFeRL::TrataDocumento(const QString& sCNPJCPF)
{
    if (sCNPJCPF.isEmpty())
        return {};
    if (sCNPJCPF.size() == 14)
        return QStringLiteral(" CNPJ: ") + FormatarCNPJouCPF(sCNPJCPF);
    return QStringLiteral(" CPF: ") + FormatarCNPJouCPF(sCNPJCPF);
}

QString TfrlDANFeRL::ManterInfAdFisco() const
{
    if (!FNFe || FNFe->InfAdic.infAdFisco.isEmpty())
        return {};
    QString r = FNFe->InfAdic.infAdFisco;
    if (!FNFe->InfAdic.infCpl.isEmpty())
        r += QStringLiteral("; ");
    return r;
}

QString TfrlDANFeRL::ManterInfCompl() const { return FNFe ? FNFe->InfAdic.infCpl : QString(); }

namespace {
QString observacoes(const TobsContCollection& obs)
{
    if (obs.Count() == 0)
        return {};
    QString r;
    for (int i = 0; i < obs.Count(); ++i) {
        r += obs[i].xCampo + QStringLiteral(": ") + obs[i].xTexto;
        if (i < obs.Count() - 1)
            r += QLatin1Char(';');
    }
    return r + QStringLiteral("; ");
}
} // namespace

QString TfrlDANFeRL::ManterInfContr() const { return FNFe ? observacoes(FNFe->InfAdic.obsCont) : QString(); }
QString TfrlDANFeRL::ManterObsFisco() const { return FNFe ? observacoes(FNFe->InfAdic.obsFisco) : QString(); }

QString TfrlDANFeRL::ManterProcreferenciado() const
{
    if (!FNFe || FNFe->InfAdic.procRef.Count() == 0)
        return {};
    const TprocRefCollection& p = FNFe->InfAdic.procRef;
    QString r;
    for (int i = 0; i < p.Count(); ++i) {
        r += QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p[i].nProc + QStringLiteral(" - ORIGEM: ") +
             IndicadorProcessoParaDescricao(p[i].indProc);
        if (i < p.Count() - 1)
            r += QLatin1Char(';');
    }
    return r + QStringLiteral("; ");
}

// ---- item texts ----------------------------------------------------------------------

QString TfrlDANFeRL::DescricaoItem(int i) const
{
    QString r = FNFe->Det[i].Prod.xProd + InformacaoInlineItem(i);
    if (FImprimirDetalhamentoEspecifico)
        r += DetalhesVeiculo(i) + DetalhesMedicamentos(i) + DetalhesArmamentos(i) + DetalhesCombustivel(i);
    return r;
}

QString TfrlDANFeRL::InformacaoInlineItem(int i) const
{
    if (ExibirBandInforAdicProduto)
        return {};
    const QString r = infAdProdEmLinhas(FNFe->Det[i].infAdProd);
    return r.isEmpty() ? r : QuebraLinha() + r;
}

TfrlDANFeRL::TInfAdicionalItem TfrlDANFeRL::LinhaInformacaoItem(int i) const
{
    TInfAdicionalItem r;
    r.Texto = infAdProdEmLinhas(FNFe->Det[i].infAdProd);
    r.Visivel = !r.Texto.isEmpty() && ExibirBandInforAdicProduto;
    return r;
}

QString TfrlDANFeRL::DetalhesVeiculo(int i) const
{
    const TveicProd& v = FNFe->Det[i].Prod.veicProd;
    if (v.chassi.isEmpty())
        return {};
    const QString S = QuebraLinha();
    QString r = S;
    auto item = [&](TDetVeiculo m, const char* rotulo, const QString& valor) {
        if (FDetVeiculos.count(m))
            r += QString::fromUtf8(rotulo) + valor + (m == dv_tpRest ? CRLF : S);
    };
    item(dv_tpOp, "TIPO DA OPERAÇÃO: ", TipoOperacaoParaDescricao(v.tpOP));
    item(dv_chassi, "CHASSI: ", v.chassi);
    item(dv_cCor, "CÓDIGO DA COR: ", v.cCor);
    item(dv_xCor, "NOME DA COR: ", v.xCor);
    item(dv_pot, "POTÊNCIA DO MOTOR: ", v.pot);
    item(dv_cilin, "CILINDRADAS: ", v.Cilin);
    item(dv_pesoL, "PESO LÍQUIDO: ", v.pesoL);
    item(dv_pesoB, "PESO BRUTO: ", v.pesoB);
    item(dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie);
    item(dv_tpComb, "COMBUSTÍVEL: ", CombustivelParaDescricao(v.tpComb));
    item(dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor);
    item(dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT);
    item(dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist);
    item(dv_anoMod, "ANO DO MODELO: ", QString::number(v.anoMod));
    item(dv_anoFab, "ANO DE FABRICAÇÃO: ", QString::number(v.anoFab));
    item(dv_tpPint, "TIPO DE PINTURA: ", v.tpPint);
    item(dv_tpVeic, "TIPO DE VEÍCULO: ", TipoVeiculoParaDescricao(v.tpVeic));
    item(dv_espVeic, "ESPÉCIE DO VEÍCULO: ", EspecieVeiculoParaDescricao(v.espVeic));
    item(dv_VIN, "VIN (CHASSI): ", CondicaoVINParaDescricao(v.VIN));
    item(dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", CondicaoVeiculoParaDescricao(v.condVeic));
    item(dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod);
    item(dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", CorDenatranParaDescricao(v.cCorDENATRAN));
    item(dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota));
    item(dv_tpRest, "RESTRIÇÃO: ", RestricaoVeiculoParaDescricao(v.tpRest));
    return r;
}

QString TfrlDANFeRL::DetalhesMedicamentos(int i) const
{
    const TmedCollection& med = FNFe->Det[i].Prod.med;
    if (med.Count() == 0)
        return {};
    const QString S = QuebraLinha();
    QString r = S;
    for (int k = 0; k < med.Count(); ++k) {
        const TmedCollectionItem& m = med[k];
        if (FDetMedicamentos.count(dm_nLote))
            r += QStringLiteral("LOTE: ") + m.nLote + S;
        if (FDetMedicamentos.count(dm_qLote))
            r += QStringLiteral("QTD: ") + dec(m.qLote, 3) + S;
        if (FDetMedicamentos.count(dm_dFab))
            r += QStringLiteral("FAB: ") + data(m.dFab) + S;
        if (FDetMedicamentos.count(dm_dVal))
            r += QStringLiteral("VAL: ") + data(m.dVal) + S;
        if (FDetMedicamentos.count(dm_vPMC)) {
            if (m.vPMC > 0)
                r += QStringLiteral("PMC: R$") + dec(m.vPMC, 2);
            r += CRLF;
        }
    }
    return r;
}

QString TfrlDANFeRL::DetalhesArmamentos(int i) const
{
    const TarmaCollection& arma = FNFe->Det[i].Prod.arma;
    if (arma.Count() == 0)
        return {};
    const QString S = QuebraLinha();
    QString r = S;
    for (int k = 0; k < arma.Count(); ++k) {
        const TarmaCollectionItem& a = arma[k];
        if (FDetArmamentos.count(da_tpArma))
            r += QStringLiteral("TIPO DE ARMA: ") + TipoArmaParaDescricao(a.tpArma) + S;
        if (FDetArmamentos.count(da_nSerie))
            r += QStringLiteral("No. SÉRIE ARMA: ") + a.nSerie + S;
        if (FDetArmamentos.count(da_nCano))
            r += QStringLiteral("No. SÉRIE CANO: ") + a.nCano + S;
        if (FDetArmamentos.count(da_descr))
            r += QStringLiteral("DESCRIÇÃO ARMA: ") + a.descr + CRLF;
    }
    return r;
}

QString TfrlDANFeRL::DetalhesCombustivel(int i) const
{
    const TComb& c = FNFe->Det[i].Prod.comb;
    if (c.cProdANP <= 0)
        return {};
    const QString S = QuebraLinha();
    QString r = S;
    if (FDetCombustiveis.count(dc_cProdANP))
        r += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP) + S;
    if (FDetCombustiveis.count(dc_CODIF) && !c.CODIF.isEmpty())
        r += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF + S;
    if (FDetCombustiveis.count(dc_qTemp) && c.qTemp > 0)
        r += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + dec(c.qTemp, 4) + S;
    if (FDetCombustiveis.count(dc_UFCons))
        r += QStringLiteral("UF DE CONSUMO: ") + c.UFcons + S;
    if (c.CIDE.qBCProd > 0) {
        if (FDetCombustiveis.count(dc_qBCProd))
            r += QStringLiteral("BASE DE CÁLCULO CIDE: ") + dec(c.CIDE.qBCProd, 4) + S;
        if (FDetCombustiveis.count(dc_vAliqProd))
            r += QStringLiteral("ALÍQUOTA CIDE: ") + dec(c.CIDE.vAliqProd, 4) + S;
        if (FDetCombustiveis.count(dc_vCIDE))
            r += QStringLiteral("VALOR CIDE: ") + dec(c.CIDE.vCIDE, 2) + S;
    }
    const Tencerrante& e = c.encerrante;
    if (e.nBico <= 0)
        return r + CRLF;
    r += QStringLiteral("ENCERRANTE") + S + QStringLiteral("BICO: ") + QString::number(e.nBico) + S;
    if (e.nBomba > 0)
        r += QStringLiteral("BOMBA: ") + QString::number(e.nBomba) + S;
    r += QStringLiteral("TANQUE: ") + QString::number(e.nTanque) + S;
    r += QStringLiteral("NO INÍCIO: ") + dec(e.vEncIni, 3) + S;
    r += QStringLiteral("NO FINAL: ") + dec(e.vEncFin, 3) + CRLF;
    return r;
}

} // namespace vorq
