#pragma once
// TVorqBanco: the bank facade of the slip component. It holds exactly one bank layout
// (TVorqBancoClass or a descendant, made by CriarBancoClass for the chosen TipoCobranca) and
// forwards the bank-specific questions of the model to it. Changing the bank replaces the layout;
// a payment place still holding the old bank's default text follows the new bank.
#include "bank_slips/vorq_tipos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace vorq {

class TVorqBoleto;
class TVorqBancoClass;
class TVorqTitulo;

class TVorqBanco {
public:
    // Raises "Aowner deve ser do tipo TVorqBoleto" without a slip component.
    explicit TVorqBanco(TVorqBoleto* AOwner);
    ~TVorqBanco();
    TVorqBanco(const TVorqBanco&) = delete;
    TVorqBanco& operator=(const TVorqBanco&) = delete;

    TVorqBoleto* VorqBoleto() const { return vorqBoleto_; }
    // The current layout (never null: the abstract layout while no bank is chosen).
    TVorqBancoClass& BancoClass() const { return *bancoClass_; }

    // Read from the layout.
    int Numero() const;
    int Digito() const;
    QString Nome() const;
    int NumeroCorrespondente() const;
    int TamanhoAgencia() const;
    int TamanhoConta() const;
    int TamanhoCarteira() const;
    QString CodigosMoraAceitos() const;
    QString CodigoMoraValorDia() const;
    QString CodigosGeracaoAceitos() const;
    // Read from and written to the layout.
    int TamanhoMaximoNossoNum() const;
    void setTamanhoMaximoNossoNum(int Valor);
    // The layout's fixed orientation lines; the write copies the given lines in.
    QStringList& OrientacoesBanco() const;
    void setOrientacoesBanco(const QStringList& Valor);

    TVorqTipoCobranca TipoCobranca() const { return tipoCobranca_; }
    // Same value: nothing. Otherwise a payment place equal to the old layout's default is
    // cleared, the old layout is freed and the new bank's is created.
    void setTipoCobranca(TVorqTipoCobranca Valor);

    // The stored text, or the layout's default (stored first) when empty.
    QString LocalPagamento();
    // Stored without trailing blanks.
    void setLocalPagamento(const QString& Valor);

    // Forwarded to the layout.
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia Tipo);
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int Cod);
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia Tipo);
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia Tipo, int CodMotivo);
    TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int Cod);
    QString TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia Tipo);
    QString CalcularDigitoVerificador(const TVorqTitulo& VorqTitulo);
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero, const QString& Convenio);
    QString MontarCampoCarteira(const TVorqTitulo& VorqTitulo);
    QString MontarCampoCodigoCedente(const TVorqTitulo& VorqTitulo);
    QString MontarCampoNossoNumero(const TVorqTitulo& VorqTitulo);
    QString MontarCodigoBarras(const TVorqTitulo& VorqTitulo);
    QString MontarLinhaDigitavel(const QString& CodigoBarras, const TVorqTitulo& VorqTitulo);
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa);
    QString GerarRegistroHeader240(int NumeroRemessa);
    void GerarRegistroTransacao400(TVorqTitulo& VorqTitulo, QStringList& ARemessa);
    QString GerarRegistroTransacao240(TVorqTitulo& VorqTitulo);
    void GerarRegistroTrailler400(QStringList& ARemessa);
    QString GerarRegistroTrailler240(QStringList& ARemessa);
    void LerRetorno400(QStringList& ARetorno);
    void LerRetorno240(QStringList& ARetorno);
    QString CalcularNomeArquivoRemessa();

private:
    TVorqBoleto* vorqBoleto_;
    TVorqTipoCobranca tipoCobranca_ = cobNenhum;
    std::unique_ptr<TVorqBancoClass> bancoClass_;
    QString localPagamento_;
};

} // namespace vorq
