#include "nfe_services/danfe/vorq_nfe_danfe_class.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_model/nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"

#include <QDateTime>
#include <cmath>

namespace vorq {

TVorqNFeDANFEClass::TVorqNFeDANFEClass() = default;

TVorqNFeDANFEClass::~TVorqNFeDANFEClass()
{
    // The component must not keep pointing at a printer that is gone.
    if (FVorqNFe) {
        TVorqNFe* c = FVorqNFe;
        FVorqNFe = nullptr;
        if (c->DANFE() == this)
            c->NotificarRemocaoDANFE(this);
    }
}

void TVorqNFeDANFEClass::SetVorqNFeComponente(TVorqDFe* Value)
{
    if (Value == static_cast<TVorqDFe*>(FVorqNFe))
        return;
    auto* nfe = dynamic_cast<TVorqNFe*>(Value);
    if (Value && !nfe)
        throw EVorqNFeException(QStringLiteral("VorqDANFE.NFE deve ser do tipo TVorqNFe"));
    SetVorqNFe(nfe);
}

void TVorqNFeDANFEClass::SetVorqNFe(TVorqNFe* Value)
{
    if (Value == FVorqNFe)
        return;
    TVorqNFe* antigo = FVorqNFe;
    FVorqNFe = nullptr;
    if (antigo && antigo->DANFE() == this)
        antigo->SetDANFE(nullptr);
    FVorqNFe = Value;
    // The component's setter moves its link from any other printer to this one and calls back
    // here, where the equal value ends the round.
    if (Value && Value->DANFE() != this)
        Value->SetDANFE(this);
}

void TVorqNFeDANFEClass::SetPathPDF(const QString& Value)
{
    FPathPDF = VorqUtil::IncluirBarraFinal(Value.trimmed());
}

QString TVorqNFeDANFEClass::PathPDF() const
{
    QString resultado = VorqUtil::IncluirBarraFinal(FPathPDF);
    if (!FVorqNFe || FVorqNFe->NotasFiscais().Count() < 1)
        return resultado;
    const TNFe& nfe = FVorqNFe->NotasFiscais().Items(0).NFe();
    TConfiguracoesNFe& conf = FVorqNFe->ConfiguracoesNFe();
    const QDateTime data = conf.Arquivos().EmissaoPathNFe ? nfe.Ide.dEmi : QDateTime::currentDateTime();
    QString descricao;
    if (nfe.Ide.modelo == 55)
        descricao = QStringLiteral("NFe");
    else if (nfe.Ide.modelo == 65)
        descricao = QStringLiteral("NFCe");
    else if (nfe.Ide.modelo == 0)
        descricao = FVorqNFe->GetNomeModeloDFe();
    resultado = conf.Arquivos().GetPath(resultado, descricao, nfe.Emit.CNPJCPF, data, descricao);
    return VorqUtil::IncluirBarraFinal(resultado);
}

QString TVorqNFeDANFEClass::FormatQuantidade(double dValor, bool dForcarDecimais) const
{
    double inteira = 0;
    const double fracao = std::modf(dValor, &inteira);
    if (fracao > 0 || dForcarDecimais) {
        const QString mascara = FCasasDecimais.Formato == tdetMascara
                                    ? FCasasDecimais._Mask_qCom
                                    : VorqUtil::MascaraDecimais(FCasasDecimais.qCom(), true);
        return VorqUtil::FormatarFloatBR(dValor, mascara);
    }
    return QString::number(dValor, 'g', 15);
}

QString TVorqNFeDANFEClass::FormatValorUnitario(double dValor) const
{
    const QString mascara = FCasasDecimais.Formato == tdetMascara
                                ? FCasasDecimais._Mask_vUnCom
                                : VorqUtil::MascaraDecimais(FCasasDecimais.vUnCom(), true);
    return VorqUtil::FormatarFloatBR(dValor, mascara);
}

QString TVorqNFeDANFEClass::ManterCodigo(const QString& scEAN, const QString& scProd) const
{
    if (!scEAN.trimmed().isEmpty() && UsaCodigoEanImpressao)
        return scEAN.trimmed();
    return scProd.trimmed();
}

QString TVorqNFeDANFEClass::ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const
{
    if (ImprimeNomeFantasia && !sXFant.isEmpty())
        return sXFant;
    return sXNome;
}

QString TVorqNFeDANFEClass::ManterQuantidades(double dQCom, double dQTrib) const
{
    QString r = FormatQuantidade(dQCom, true);
    if (dQTrib > 0)
        r += QStringLiteral("\r\n") + FormatQuantidade(dQTrib, true);
    return r;
}

QString TVorqNFeDANFEClass::ManterUnidades(const QString& sUCom, const QString& sUTrib) const
{
    QString r = sUCom.trimmed();
    if (!sUTrib.trimmed().isEmpty())
        r += QStringLiteral("\r\n") + sUTrib.trimmed();
    return r;
}

QString TVorqNFeDANFEClass::ManterValoresUnitarios(double dVCom, double dVTrib) const
{
    QString r = FormatValorUnitario(dVCom);
    if (dVTrib > 0)
        r += QStringLiteral("\r\n") + FormatValorUnitario(dVTrib);
    return r;
}

namespace {

// References of one kind share one label: the label is written once, each value in brackets.
void acrescentarReferencia(QString& texto, const QString& rotulo, const QString& valor)
{
    if (texto.isEmpty())
        texto = rotulo;
    else if (texto.contains(rotulo))
        texto += QStringLiteral(", ");
    else
        texto += QStringLiteral(", ") + rotulo;
    texto += QLatin1Char('(') + valor + QLatin1Char(')');
}

} // namespace

QString TVorqNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE, bool bImprimirDadosDocReferenciados,
                                                   const QString& sQuebraLinha)
{
    if (!bImprimirDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0)
        return {};
    QString texto;
    for (int i = 0; i < aNFE.Ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem& ref = aNFE.Ide.NFref[i];
        if (!ref.refNFe.isEmpty()) {
            const QString modelo = ref.refNFe.mid(20, 2);
            const QString rotulo = modelo == QLatin1String("59")   ? QStringLiteral("CFe-SAT Ref.:")
                                   : modelo == QLatin1String("65") ? QStringLiteral("NFCe Ref.:")
                                                                   : QStringLiteral("NFe Ref.:");
            acrescentarReferencia(texto, rotulo, FormatarChaveAcesso(ref.refNFe));
        }
        if (!ref.refCTe.isEmpty())
            acrescentarReferencia(texto, QStringLiteral("CTe Ref.:"), FormatarChaveAcesso(ref.refCTe));
        if (ref.RefECF.modelo != ECFModRefVazio)
            acrescentarReferencia(texto, QStringLiteral("ECF Ref.:"),
                                  QStringLiteral("modelo: ") + ECFModRefParaStr(ref.RefECF.modelo) +
                                      QStringLiteral(" ECF: ") + ref.RefECF.nECF + QStringLiteral(" COO: ") +
                                      ref.RefECF.nCOO);
        if (!ref.RefNF.CNPJ.isEmpty())
            acrescentarReferencia(texto, QStringLiteral("NF Ref.:"),
                                  QStringLiteral("série: ") + QString::number(ref.RefNF.serie) +
                                      QStringLiteral(" número: ") + QString::number(ref.RefNF.nNF) +
                                      QStringLiteral(" emit: ") + FormatarCNPJouCPF(ref.RefNF.CNPJ) +
                                      QStringLiteral(" modelo: ") + QString::number(ref.RefNF.modelo));
        if (ref.RefNFP.nNF > 0)
            acrescentarReferencia(texto, QStringLiteral("NFP Ref.:"),
                                  QStringLiteral("série: ") + QString::number(ref.RefNFP.serie) +
                                      QStringLiteral(" número: ") + QString::number(ref.RefNFP.nNF) +
                                      QStringLiteral(" modelo: ") + ref.RefNFP.modelo + QStringLiteral(" emit: ") +
                                      FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) + QStringLiteral(" IE: ") +
                                      ref.RefNFP.IE + QStringLiteral(" UF: ") + CodigoUFParaSigla(ref.RefNFP.cUF));
    }
    return texto + sQuebraLinha;
}

void TVorqNFeDANFEClass::NaoImplementado(const QString& Operacao) const
{
    throw EVorqNFeException(Operacao + QStringLiteral(" não implementado em: ") + ClassName());
}

void TVorqNFeDANFEClass::ImprimirDANFE(TNFe*) { NaoImplementado(QStringLiteral("Imprimir")); }
void TVorqNFeDANFEClass::ImprimirDANFECancelado(TNFe*) { NaoImplementado(QStringLiteral("ImprimirCancelado")); }
void TVorqNFeDANFEClass::ImprimirDANFEResumido(TNFe*) { NaoImplementado(QStringLiteral("ImprimirResumido")); }
void TVorqNFeDANFEClass::ImprimirDANFEPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEPDF")); }
void TVorqNFeDANFEClass::ImprimirDANFEResumidoPDF(TNFe*)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TVorqNFeDANFEClass::ImprimirEVENTO(TNFe*) { NaoImplementado(QStringLiteral("Imprimir")); }
void TVorqNFeDANFEClass::ImprimirEVENTOPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirPDF")); }
void TVorqNFeDANFEClass::ImprimirINUTILIZACAO(TNFe*) { NaoImplementado(QStringLiteral("Imprimir")); }
void TVorqNFeDANFEClass::ImprimirINUTILIZACAOPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirPDF")); }

} // namespace vorq
